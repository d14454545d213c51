#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scene/node.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_loader.h"

namespace eng {

// An animated skeleton in the scene graph. Its origin is the skeleton's
// origin; it has no content size, so its anchor point does not move it.
// While it is in the running scene it advances its tracks and poses its
// bones every frame, then draws the region attachments with the node's
// transform, colour and opacity.
class SkeletonNode : public Node {
 public:
  // Loads the skeleton file and the atlas (asset names) at a data scale.
  // nullptr, with one log line, when either cannot be loaded.
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
  static SkeletonNode* create(const SkeletonFiles& files) { return create(files.json, files.atlas, files.scale); }
  const char* kind() const override { return "Skeleton"; }

  // Tracks (see AnimationState). Unknown names log a line and give nullptr.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
  TrackEntry* getCurrent(int track = 0) const { return state_.getCurrent(track); }
  void clearTrack(int track) { state_.clearTrack(track); }
  void clearTracks() { state_.clearTracks(); }

  // The setup pose takes effect at once (bounding box included).
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  // Animation names in the order the file stores them.
  std::vector<std::string> animationNames() const { return data_->animationNames(); }
  bool hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }

  const std::string& fileName() const { return file_; }
  const SkeletonData& data() const { return *data_; }
  Skeleton& skeleton() { return skeleton_; }
  AnimationState& state() { return state_; }

  // The current pose's attachments in the parent's coordinates.
  Rect getBoundingBox() const override;

  void onEnter() override;
  void update(float dt) override;
  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  // "file", and "tracks": each track's current animation name (null when empty).
  void describe(nlohmann::ordered_json& out) const override;

 private:
  SkeletonNode(std::shared_ptr<const SkeletonData> data, std::string file);

  std::shared_ptr<const SkeletonData> data_;
  Skeleton skeleton_;
  AnimationState state_;
  std::string file_;
  std::vector<AttachmentQuad> quads_;
};

}  // namespace eng
