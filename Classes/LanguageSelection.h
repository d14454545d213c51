#pragma once

#include "engine/scene/scene.h"

// The popup that picks one of the app's display languages, laid over the
// main or the category screen.
class LanguageSelection : public eng::Layer {
 public:
  static LanguageSelection* create();
  bool init() override;
  const char* kind() const override { return "LanguageSelection"; }
};
