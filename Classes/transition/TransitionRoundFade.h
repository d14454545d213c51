#pragma once

#include <string>

#include "core/scene/scene.h"

// The app's scene change: a picture with a transparent round centre closes in
// on the outgoing scene, the scenes swap while it is smallest, and it opens
// out over the incoming scene.
class TransitionRoundFade : public eng::TransitionScene {
 public:
  static constexpr int kOverlayTag = static_cast<int>(0xFADEFADEu);

  static TransitionRoundFade* create(float duration, eng::Scene* scene);
  void onEnter() override;
  void onExit() override;

  // The overlay picture.
  static void setOverlayFile(std::string file) { overlayFile_ = std::move(file); }
  static const std::string& overlayFile() { return overlayFile_; }

 private:
  static inline std::string overlayFile_ = "round_fade.png";
};
