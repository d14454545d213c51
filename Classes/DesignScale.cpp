/*
 * Measures the window against the 1024 x 768 design, swapping the divisors for portrait, so 768 x
 * 1024 gives 1 on both axes.
 */
#include "DesignScale.h"

#include "core/director/director.h"

namespace {
eng::Size win() { return eng::Director::instance().getWinSize(); }
}  // namespace

float DesignScaleX() {
  eng::Size s = win();
  return s.width < s.height ? s.width / 768.0f : s.width / 1024.0f;
}

float DesignScaleY() {
  eng::Size s = win();
  return s.width > s.height ? s.height / 768.0f : s.height / 1024.0f;
}

float DesignScaleMean() { return (DesignScaleX() + DesignScaleY()) / 2.0f; }
