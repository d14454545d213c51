/*
 * Poses a skeleton and turns the pose into drawable geometry. Animations write local bone values
 * and slot states, each worked out from the setup pose rather than from the current one, so
 * applying the same time twice gives the same result. updateWorldTransform() then combines the
 * local values down the bone tree, and computeQuads() and boundingBox() read those world
 * transforms. It must therefore run after any change to a bone and before either of them, or they
 * work from the previous pose.
 */
#include "skeleton/skeleton.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Value of a keyed curve at `time`; false before the first key.
template <class T, class Lerp>
bool sample(const Keys& keys, const std::vector<T>& values, float time, Lerp lerp, T* out) {
  // A negative index means the time lies before the first key; out is then left unset, and the
  // caller falls back to the setup value.
  int i = keys.keyBefore(time);
  if (i < 0) return false;
  size_t k = static_cast<size_t>(i);
  // From the last key on, its value is held, as there is no next key to blend with.
  if (k + 1 >= keys.times.size()) {
    *out = values[k];
    return true;
  }
  *out = lerp(values[k], values[k + 1], keys.fraction(k, time));
  return true;
}

Vec2 lerpVec(Vec2 a, Vec2 b, float f) { return a + (b - a) * f; }

// Rotation keys turn the short way round, as the editor draws them.
Vec2 lerpAngle(Vec2 a, Vec2 b, float f) {
  // The difference is brought into -180 up to but not including 180. From 350 to 10 it is -340,
  // and floor(-160 / 360) = -1 makes it 20, so halfway gives 360, the same direction as 0. The
  // result is not wrapped back.
  float d = b.x - a.x;
  d -= 360.0f * std::floor((d + 180.0f) / 360.0f);
  return {a.x + d * f, 0};
}

Color4F lerpColor(Color4F a, Color4F b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

// Writes only what this animation has timelines for; everything else keeps its current value,
// which is why AnimationState calls resetKeyed() on an animation that gives way. Timelines index
// bones and slots directly, so the skeleton must be built from data those indices fit.
void Animation::apply(Skeleton& skeleton, float time) const {
  auto& bones = skeleton.bones();
  for (const BoneTimeline& tl : boneTimelines) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    const BoneData& setup = *bone.data;
    Vec2 v;
    bool keyed = sample(tl.keys, tl.values, time, tl.kind == BoneTimeline::Kind::Rotate ? lerpAngle : lerpVec, &v);
    switch (tl.kind) {
      case BoneTimeline::Kind::Rotate:
        // Rotation and translation keys are offsets added to the setup pose: a setup of 30 degrees
        // with a key of 15 gives 45.
        bone.rotation = setup.rotation + (keyed ? v.x : 0);
        break;
      case BoneTimeline::Kind::Translate:
        bone.x = setup.x + (keyed ? v.x : 0);
        bone.y = setup.y + (keyed ? v.y : 0);
        break;
      case BoneTimeline::Kind::Scale:
        // Scale keys are factors, so the value that leaves the setup unchanged is 1, not 0.
        bone.scaleX = setup.scaleX * (keyed ? v.x : 1);
        bone.scaleY = setup.scaleY * (keyed ? v.y : 1);
        break;
    }
  }
  auto& slots = skeleton.slots();
  const SkeletonData& data = skeleton.data();
  for (const SlotAttachmentTimeline& tl : attachmentTimelines) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    // Attachments switch at their key with no blending, and before the first key the slot shows
    // its setup attachment.
    int i = tl.keys.keyBefore(time);
    const std::string& name = i < 0 ? slot.data->attachmentName : tl.names[static_cast<size_t>(i)];
    slot.attachment = data.findAttachment(tl.slot, name);
  }
  for (const SlotColorTimeline& tl : colorTimelines) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    Color4F c;
    // A color key replaces the setup color; it is neither added nor multiplied.
    slot.color = sample(tl.keys, tl.colors, time, lerpColor, &c) ? c : slot.data->color;
  }
}

// Covers the same properties as apply(), so a timeline kind added there needs its reset here, or
// its last value would stay after the animation gives way.
void Animation::resetKeyed(Skeleton& skeleton) const {
  auto& bones = skeleton.bones();
  for (const BoneTimeline& tl : boneTimelines) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    const BoneData& setup = *bone.data;
    switch (tl.kind) {
      case BoneTimeline::Kind::Rotate:
        bone.rotation = setup.rotation;
        break;
      case BoneTimeline::Kind::Translate:
        bone.x = setup.x;
        bone.y = setup.y;
        break;
      case BoneTimeline::Kind::Scale:
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
        break;
    }
  }
  auto& slots = skeleton.slots();
  for (const SlotAttachmentTimeline& tl : attachmentTimelines) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    slot.attachment = skeleton.data().findAttachment(tl.slot, slot.data->attachmentName);
  }
  for (const SlotColorTimeline& tl : colorTimelines) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    slot.color = slot.data->color;
  }
}

// Bones and slots keep raw pointers into the shared data, and data_ keeps that data alive for as
// long as the skeleton. The links have to be set before setToSetupPose(), which reads through
// them, and the last call makes the world transforms usable at once.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones().size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones()[i];
    bones_[i].parent = bones_[i].data->parent;
  }
  slots_.resize(data_->slots().size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots()[i];
  setToSetupPose();
  updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
  int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

// Changes local values only; the world transforms keep the old pose until updateWorldTransform()
// runs.
void Skeleton::setBonesToSetupPose() {
  for (Bone& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.color = s.data->color;
    s.attachment = data_->findAttachment(static_cast<int>(i), s.data->attachmentName);
  }
}

bool Skeleton::setAttachment(std::string_view slot, std::string_view name) {
  int i = data_->findSlot(slot);
  if (i < 0) return false;
  const RegionAttachment* a = data_->findAttachment(i, name);
  // An unknown name fails and leaves the slot as it was, while an empty name with no match is
  // accepted and clears the slot.
  if (!a && !name.empty()) return false;
  slots_[static_cast<size_t>(i)].attachment = a;
  return true;
}

void Skeleton::updateWorldTransform() {
  // Parents come before their children, so one pass suffices.
  for (Bone& b : bones_) {
    float r = b.rotation * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // The first two values are the scaled x axis, the next two the scaled y axis, the last two the
    // position. A bone at (10, 0) turned 90 degrees with scales 2 and 1 gives about 0, 2, -1, 0,
    // 10, 0, which takes its point (1, 0) to (10, 2).
    Affine local{cs * b.scaleX, sn * b.scaleX, -sn * b.scaleY, cs * b.scaleY, b.x, b.y};
    // The parent's world transform goes on the left, so a point passes through the bone's own
    // transform first and then its parent's.
    b.world = b.parent < 0 ? local : bones_[static_cast<size_t>(b.parent)].world * local;
  }
}

// Quads come out in slot order, and slots without an attachment add none, so a quad's place in out
// can differ from its slot index; q.slot keeps that index. Whatever out held before is dropped.
void Skeleton::computeQuads(std::vector<AttachmentQuad>& out) const {
  out.clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.attachment) continue;
    const Affine& world = bones_[static_cast<size_t>(s.data->bone)].world;
    AttachmentQuad q;
    q.slot = static_cast<int>(i);
    q.page = s.attachment->region->page;
    for (int k = 0; k < 4; ++k) {
      q.positions[k] = world.apply(s.attachment->offsets[k]);
      q.uvs[k] = s.attachment->uvs[k];
    }
    const Color4F& a = s.attachment->color;
    // The slot and attachment colors multiply per channel: two alphas of 0.5 give 0.25.
    q.color = {s.color.r * a.r, s.color.g * a.g, s.color.b * a.b, s.color.a * a.a};
    q.blend = s.data->blend;
    out.push_back(q);
  }
}

// Every slot with an attachment counts, even one whose color is fully transparent.
Rect Skeleton::boundingBox() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Slot& s : slots_) {
    if (!s.attachment) continue;
    const Affine& world = bones_[static_cast<size_t>(s.data->bone)].world;
    for (const Vec2& o : s.attachment->offsets) {
      Vec2 p = world.apply(o);
      // One corner with a NaN or infinite coordinate would spoil the whole box, so just that
      // corner is left out.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      // The first usable corner starts the box. Starting from the zeros above would pull in the
      // origin: corners from x 100 to 150 would give a width of 150 instead of 50.
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::fmin(x0, p.x);
      x1 = std::fmax(x1, p.x);
      y0 = std::fmin(y0, p.y);
      y1 = std::fmax(y1, p.y);
    }
  }
  return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

}  // namespace eng
