#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "render/render_context.h"
#include "skeleton/atlas.h"

namespace eng {

class Skeleton;

struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone listed earlier; -1 for the root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

// A picture from the atlas placed in its bone's space.
struct RegionAttachment {
  std::string name;
  std::string path;  // atlas region name
  const AtlasRegion* region = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color4F color;
  // Corners in bone space and their texture coordinates (0..1 of the page,
  // y down), in the order bottom-left, top-left, top-right, bottom-right
  // (two triangles: 0-1-2, 2-3-0).
  Vec2 offsets[4];
  Vec2 uvs[4];
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachmentName;  // empty: nothing attached in the setup pose
  Color4F color;
  BlendMode blend = BlendMode::Alpha;
};

// How a key's value moves towards the next key's.
struct Curve {
  enum class Kind : uint8_t { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // Bezier handles, time and value both 0..1
  // Eased fraction for a fraction f of the time between two keys.
  float ease(float f) const;
};

// The times of a timeline's keys. Each key's curve covers the span up to the
// next key.
struct Keys {
  std::vector<float> times;
  std::vector<Curve> curves;
  // Index of the last key at or before `time`, -1 before the first key.
  int keyBefore(float time) const;
  // Eased fraction of the way from key k to key k + 1 at `time`.
  float fraction(size_t k, float time) const;
};

struct BoneTimeline {
  enum class Kind { Rotate, Translate, Scale };
  Kind kind = Kind::Rotate;
  int bone = 0;
  Keys keys;
  std::vector<Vec2> values;  // rotate keeps its angle in x
};

struct SlotAttachmentTimeline {
  int slot = 0;
  Keys keys;
  std::vector<std::string> names;  // empty name hides the slot
};

struct SlotColorTimeline {
  int slot = 0;
  Keys keys;
  std::vector<Color4F> colors;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> boneTimelines;
  std::vector<SlotAttachmentTimeline> attachmentTimelines;
  std::vector<SlotColorTimeline> colorTimelines;

  // Poses the properties this animation keys at `time` (seconds from its
  // start); everything it does not key keeps its value. Before a timeline's
  // first key its property takes the setup pose.
  void apply(Skeleton& skeleton, float time) const;
  // Returns the properties this animation keys to the setup pose.
  void resetKeyed(Skeleton& skeleton) const;
};

// The shared, read-only part of a skeleton: setup pose, default skin, atlas,
// animations in the order the file stores them.
class SkeletonData {
 public:
  // nullptr and a reason in error for malformed input. Lengths in the file
  // are multiplied by `scale`. Every atlas page needs its size.
  static std::shared_ptr<SkeletonData> parse(std::string_view json, std::shared_ptr<Atlas> atlas, float scale,
                                             std::string& error);

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<Animation>& animations() const { return animations_; }
  std::vector<std::string> animationNames() const;
  const Atlas& atlas() const { return *atlas_; }
  float scale() const { return scale_; }

  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;
  // The default skin's attachment for a slot, nullptr when there is none.
  const RegionAttachment* findAttachment(int slot, std::string_view name) const;

 private:
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<std::vector<RegionAttachment>> attachments_;  // per slot
  std::vector<Animation> animations_;
  std::shared_ptr<Atlas> atlas_;
  float scale_ = 1;
  friend class SkeletonDataReader;
};

}  // namespace eng
