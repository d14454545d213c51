/*
 * Ties an animal's page number to its row in a fixed table and wraps small node and action steps
 * that the screen's code repeats. The table's order matters beyond this header: names are copied
 * in it, and the page counter picks both the name and the numbered sound. The functions are inline
 * and the table const, so several source files can include them without clashing definitions.
 */
#pragma once

// What the parts of PlayArea_Video's implementation (PlayArea_Video*.cpp)
// share: the catalogue of animals, the parking places, the colours and the
// small helpers for figures and pictures.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "DesignScale.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "MultiLanguage.h"
#include "ScreenChange.h"
#include "ScreenControls.h"
#include "SoundAction.h"
#include "TagChange.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "core/actions/action.h"
#include "core/director/director.h"
#include "core/scene/menu.h"
#include "core/scene/render_texture.h"
#include "core/scene/sprite.h"
#include "demoClass.h"
#include "render/texture.h"
#include "settings/settings.h"
#include "skeleton/skeleton_node.h"
#include "text/label.h"
#include "video/video_player.h"

namespace PlayArea_Video_Parts {

struct CatalogueRow {
  const char* name;
  const char* skeleton;
  float scaleFactor;
  eng::Vec2 position;  // design units
};

// Fox is row 4 and sounds Bird_Name_5.mp3; a row inserted before it would need the later sound
// files renumbered.
const CatalogueRow kCatalogue[] = {
    {"Ant", "ant", 0.9f, {526, 378}},        {"Camel", "Camel", 0.4f, {550, 300}},
    {"Donkey", "Donkey", 0.45f, {520, 300}}, {"Eagle", "Eagle", 0.35f, {510, 350}},
    {"Fox", "Fox", 0.55f, {510, 278}},       {"Iguana", "iguana", 0.95f, {506, 348}},
    {"Mouse", "mouse", 0.75f, {500, 300}},   {"Ostrich", "ostrich", 0.6f, {350, 300}},
    {"Owl", "Owl", 0.25f, {526, 300}},       {"Quail", "Quail", 0.62f, {490, 330}},
    {"Snake", "Snake", 0.3f, {510, 300}},    {"Spider", "Spider", 0.5f, {510, 384}},
    {"Turkey", "Turkey", 1.0f, {500, 320}},  {"Vulture", "Vulture", 0.8f, {506, 300}},
};

constexpr int kEnglish = kEnglishLanguageID;

// The format must take exactly one int; text past 63 characters is cut.
inline std::string Format(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// A picture, or an empty sprite when it cannot be loaded (the cache logs it).
inline eng::Sprite* MakeSprite(const std::string& file) {
  eng::Sprite* sprite = eng::Sprite::create(file);
  return sprite ? sprite : eng::Sprite::createWithTexture(nullptr);
}

inline bool RunsNoAction(const eng::Node* node) { return node->getNumberOfRunningActions() == 0; }

// The box is in the space of the node's parent, so the point must be too: Touch_Point fits direct
// children of the layer, and TouchHits converts it for deeper ones.
inline bool Holds(const eng::Node* node, eng::Vec2 point) {
  return node && node->getBoundingBox().containsPoint(point);
}

inline eng::Sequence* DelayThenFadeIn(float delay, float fade) {
  return eng::Sequence::make(eng::DelayTime::create(delay), eng::FadeIn::create(fade));
}

}  // namespace PlayArea_Video_Parts
