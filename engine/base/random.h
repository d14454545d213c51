#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one seedable source of random numbers for the whole program.
class Random {
 public:
  static Random& instance();
  void seed(uint64_t seed) { engine_.seed(seed); }
  // A uniform 32-bit random number.
  uint32_t next32() { return static_cast<uint32_t>(engine_()); }
  // A uniform fraction in [0, 1]: next32() / 4294967295.
  float fraction() { return static_cast<float>(next32() / 4294967295.0); }

 private:
  std::mt19937 engine_{5489u};
};

}  // namespace eng
