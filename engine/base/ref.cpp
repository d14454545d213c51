/*
 * Counts references and deletes an object at zero, at once or when the pool drains.
 */
#include "base/ref.h"

#include <cassert>

namespace eng {

void Ref::release() {
  assert(refs_ > 0);
  // The object may be gone after this, so callers must not touch it.
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease others.
  while (!pending_.empty()) {
    std::vector<Ref*> batch;
    // Emptying pending_ first keeps the loop valid while destructors add to it.
    batch.swap(pending_);
    for (Ref* ref : batch) ref->release();
  }
}

}  // namespace eng
