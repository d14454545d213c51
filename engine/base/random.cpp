/*
 * Holds the shared generator, built on first use with a fixed seed.
 */
#include "base/random.h"

namespace eng {

Random& Random::instance() {
  static Random random;
  return random;
}

}  // namespace eng
