#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// Intrusive reference count. A new object starts with one reference owned by
// its creator; create() functions hand that reference to the autorelease pool,
// so an object nobody retains dies at the end of the frame.
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++refs_; }
  void release();
  Ref* autorelease();
  int refCount() const { return refs_; }

 private:
  int refs_ = 1;
};

// Objects autoreleased during a frame; drained once at the end of the frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* ref) { pending_.push_back(ref); }
  // Releases everything added so far, including objects added while draining.
  void drain();
  std::size_t size() const { return pending_.size(); }

 private:
  std::vector<Ref*> pending_;
};

// Allocates T, hands its first reference to the pool and returns it.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  object->autorelease();
  return object;
}

// Owning smart pointer over Ref objects.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() {
    if (p_) p_->release();
  }
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  // Takes over a reference the caller already holds (no extra retain).
  static RefPtr adopt(T* p) {
    RefPtr r;
    r.p_ = p;
    return r;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }
  bool operator==(const T* o) const { return p_ == o; }

 private:
  T* p_ = nullptr;
};

}  // namespace eng
