#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "skeleton/skeleton_data.h"

namespace eng {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // Local pose, relative to the parent bone.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // Bone space to skeleton space, valid after updateWorldTransform().
  Affine world;
};

struct Slot {
  const SlotData* data = nullptr;
  const RegionAttachment* attachment = nullptr;  // nullptr: nothing shown
  Color4F color;
};

// One region attachment of the current pose, ready to draw.
struct AttachmentQuad {
  int slot = 0;
  int page = 0;       // index into the atlas's pages
  Vec2 positions[4];  // skeleton space, corner order of RegionAttachment
  Vec2 uvs[4];        // 0..1 of the page, y down
  Color4F color;      // the slot's colour times the attachment's
  BlendMode blend = BlendMode::Alpha;
};

// One posed instance of shared SkeletonData.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);

  void setToSetupPose();  // bones and slots
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  // Shows the default skin's attachment `name` on a slot (empty: hides it).
  // False when the slot or the attachment does not exist.
  bool setAttachment(std::string_view slot, std::string_view name);

  void updateWorldTransform();

  // Every slot showing an attachment, in draw order. Uses the world
  // transforms of the last updateWorldTransform().
  void computeQuads(std::vector<AttachmentQuad>& out) const;
  // Smallest rectangle around every shown attachment, skeleton space; an
  // empty Rect at the origin when nothing is shown. Transparent slots count.
  Rect boundingBox() const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

}  // namespace eng
