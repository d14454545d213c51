#include "LanguageSelection.h"

LanguageSelection* LanguageSelection::create() {
  auto* layer = new LanguageSelection();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LanguageSelection::init() { return Layer::init(); }
