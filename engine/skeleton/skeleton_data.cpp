/*
 * Parses a JSON skeleton description into a SkeletonData and answers name lookups and curve
 * evaluation on the result. SkeletonData::parse checks the atlas, the scale and the nesting depth
 * before it builds a JSON tree, then hands the tree to a SkeletonDataReader, which fills the
 * object in file order: bones, slots, skins, animations. Each stage turns names into indices with
 * the find methods, so it depends on the stages before it. Attachment corners and texture
 * coordinates are worked out once, during reading. The first fault ends the read, and its message
 * reaches the caller in place of a partly filled object.
 */
#include "skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Larger numbers than this in a skeleton file are taken for damage.
constexpr double kMaxMagnitude = 1e6;

// A JSON number as a float, when it is within range.
bool toFloat(const Json& j, float* out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Written as a negated "<=" so that a NaN, which fails every comparison, is refused along with
  // large values. *out is left untouched on failure.
  if (!(std::fabs(v) <= kMaxMagnitude)) return false;
  *out = static_cast<float>(v);
  return true;
}

// -1 marks a character that is not a hex digit; parseColor tests for it before combining two
// digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBBAA" (or "RRGGBB", opaque).
bool parseColor(const std::string& s, Color4F* out) {
  if (s.size() != 8 && s.size() != 6) return false;
  // Alpha starts at 1, so the three pairs of a six-digit colour leave it opaque. "FF8000" gives
  // 255/255, 128/255 and 0/255, that is 1, about 0.502 and 0, with alpha 1.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  *out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Fills the corners and texture coordinates of an attachment. Needs a.region set, x, y, width and
// height already multiplied by the data scale, and a page with a positive size, since the
// coordinates are divided by it.
void computeQuad(RegionAttachment& a, const AtlasPage& page) {
  const AtlasRegion& r = *a.region;
  // Units of bone space per pixel of the original picture. An original size of 0 gives 0 rather
  // than a division by zero, and the quad collapses along that axis. Example: an original width of
  // 100 shown at width 200 with scaleX 1 gives 2; with offsetX 10 and a packed width of 60, x0 is
  // -100 + 20 = -80 and x1 is -80 + 120 = 40.
  const float regionScaleX = r.originalWidth > 0 ? a.width / static_cast<float>(r.originalWidth) * a.scaleX : 0;
  const float regionScaleY = r.originalHeight > 0 ? a.height / static_cast<float>(r.originalHeight) * a.scaleY : 0;
  // The attachment rectangle stands for the whole original picture; the packed
  // pixels cover only the part of it that `offset` and `size` describe.
  const float x0 = -a.width / 2 * a.scaleX + static_cast<float>(r.offsetX) * regionScaleX;
  const float y0 = -a.height / 2 * a.scaleY + static_cast<float>(r.offsetY) * regionScaleY;
  const float x1 = x0 + static_cast<float>(r.width) * regionScaleX;
  const float y1 = y0 + static_cast<float>(r.height) * regionScaleY;
  const float cs = std::cos(a.rotation * kDegToRad), sn = std::sin(a.rotation * kDegToRad);
  // Rotates a corner about the attachment's own origin first and moves it by x, y afterwards; the
  // other order would swing the attachment around the bone.
  auto place = [&](float px, float py) { return Vec2(a.x + px * cs - py * sn, a.y + px * sn + py * cs); };
  a.offsets[0] = place(x0, y0);
  a.offsets[1] = place(x0, y1);
  a.offsets[2] = place(x1, y1);
  a.offsets[3] = place(x1, y0);

  // The region's width and height describe the upright picture, so a turned one swaps them on the
  // page: a 60 by 40 picture occupies a block 40 wide and 60 high.
  const int packedW = r.rotate ? r.height : r.width, packedH = r.rotate ? r.width : r.height;
  const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
  const float u0 = static_cast<float>(r.x) / pw, v0 = static_cast<float>(r.y) / ph;
  const float u1 = static_cast<float>(r.x + packedW) / pw, v1 = static_cast<float>(r.y + packedH) / ph;
  // The corner order of `offsets` stays the same in both branches; only the coordinates move. For
  // a turned picture the top-left corner is found at the block's bottom left (u0, v1) and the
  // top-right corner at its top left (u0, v0).
  if (r.rotate) {
    // Stored turned counter-clockwise: the picture's top edge is the block's left edge.
    a.uvs[0] = {u1, v1};
    a.uvs[1] = {u0, v1};
    a.uvs[2] = {u0, v0};
    a.uvs[3] = {u1, v0};
  } else {
    a.uvs[0] = {u0, v1};
    a.uvs[1] = {u0, v0};
    a.uvs[2] = {u1, v0};
    a.uvs[3] = {u1, v1};
  }
}

// Latest key time anywhere under an animation, whatever kind of timeline
// holds it: timelines this runtime does not play still give the length.
float latestKeyTime(const Json& j, int depth) {
  float latest = 0;
  // Bounds the recursion. A key sits at depth 4 when counted from the animation object: bones,
  // bone name, timeline, key. Anything below depth 8 adds nothing to the length.
  if (depth > 8) return latest;
  if (j.is_object()) {
    float t = 0;
    // A "time" that is not a number in range is passed over, not reported, because this walk also
    // visits timelines that readKeys has not checked. A bone that happens to be called "time" is
    // an object and so is skipped here too, though the loop below still descends into it.
    if (auto it = j.find("time"); it != j.end() && toFloat(*it, &t)) latest = std::max(latest, t);
    for (const auto& [key, value] : j.items())
      if (value.is_structured()) latest = std::max(latest, latestKeyTime(value, depth + 1));
  } else if (j.is_array()) {
    for (const Json& e : j)
      if (e.is_structured()) latest = std::max(latest, latestKeyTime(e, depth + 1));
  }
  return latest;
}

// Skeleton files nest a handful of levels (seven in the app's); the JSON
// reader spends about 75 bytes on every open bracket, so a file of nothing
// but brackets is refused before it is read.
constexpr int kMaxJsonDepth = 64;

// Scans the raw text without building anything, so its cost in memory does not grow with the
// nesting. With limit 2, "[[" passes and "[[[" is refused at the third bracket.
bool nestsWithin(std::string_view json, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    // Brackets inside strings do not nest. The character after a backslash is skipped so that an
    // escaped quote does not end the string early.
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

float Curve::ease(float f) const {
  switch (kind) {
    case Kind::Stepped:
      // A stepped key holds its value for the whole span; the change comes when the next key
      // becomes the current one.
      return 0;
    case Kind::Linear:
      return f;
    case Kind::Bezier:
      break;
  }
  // Find the curve parameter whose time is f (time grows with the parameter
  // for handles inside 0..1), then take its value.
  auto bez = [](float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  float lo = 0, hi = 1;
  // Bisection: each pass halves the interval, so 24 passes narrow the parameter to about 2^-24,
  // near the precision of a float. It relies on time never falling as the parameter grows, which
  // readCurve secures by clamping cx1 and cx2. If the value handles equal the time handles, the
  // result is f again, up to rounding.
  for (int i = 0; i < 24; ++i) {
    float mid = (lo + hi) / 2;
    if (bez(cx1, cx2, mid) < f)
      lo = mid;
    else
      hi = mid;
  }
  return bez(cy1, cy2, (lo + hi) / 2);
}

int Keys::keyBefore(float time) const {
  // Needs `times` in ascending order, as readKeys enforces. For times 0, 1, 1, 2 a time of 1 gives
  // index 2, the later of the equal keys; -0.5 gives -1 and 5 gives 3, the last key.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

float Keys::fraction(size_t k, float time) const {
  // Key k + 1 must exist, so a caller has to treat the last key, and a -1 from keyBefore,
  // separately.
  float span = times[k + 1] - times[k];
  // Two keys at the same time have no span to divide by and count as fully passed. Times outside
  // the span are held at its ends.
  float f = span > 0 ? std::clamp((time - times[k]) / span, 0.0f, 1.0f) : 1.0f;
  return curves[k].ease(f);
}

// Turns the parsed JSON document into SkeletonData, stopping at the first fault.
class SkeletonDataReader {
 public:
  // Keeps a reference to `data`, which must outlive the reader and already hold its atlas, because
  // readSkins looks up regions through it.
  SkeletonDataReader(SkeletonData& data, float scale) : d_(data), scale_(scale) {}

  bool read(const Json& root) {
    if (!root.is_object()) return fail("the document is not an object");
    // The order matters: slots refer to bones by index, skins to slots, and animations to both. &&
    // stops at the first stage that fails.
    return readBones(root) && readSlots(root) && readSkins(root) && readAnimations(root);
  }

  const std::string& error() const { return error_; }

 private:
  SkeletonData& d_;
  float scale_;
  std::string error_;

  // Returns false so that callers can report and leave in one statement. Only the first message is
  // kept, so the precise one from an inner helper survives the general one its caller adds: a bad
  // "c2" is reported as such and not as "has a bad curve".
  bool fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }

  // A finite number under `key`, or `def` when the key is absent or null.
  bool number(const Json& obj, const char* key, float def, float* out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      *out = def;
      return true;
    }
    if (!it->is_number()) return fail(where + ": '" + key + "' is not a number");
    // The type was tested just above, so a failure here can only mean the magnitude.
    if (!toFloat(*it, out)) return fail(where + ": '" + key + "' is out of range");
    return true;
  }

  // A string under `key`; *out unchanged when the key is absent or null.
  bool string(const Json& obj, const char* key, std::string* out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) return fail(where + ": '" + key + "' is not a string");
    *out = it->get<std::string>();
    return true;
  }

  bool readBones(const Json& root) {
    auto it = root.find("bones");
    if (it == root.end() || !it->is_array() || it->empty()) return fail("no bones");
    for (const Json& b : *it) {
      if (!b.is_object()) return fail("a bone is not an object");
      BoneData bone;
      if (!string(b, "name", &bone.name, "bone") || bone.name.empty()) return fail("a bone has no name");
      std::string where = "bone '" + bone.name + "'";
      // findBone sees just the bones pushed so far, which makes it serve both as the duplicate
      // test and as the rule that parents come first. As a result a parent's index is always
      // smaller than its child's, and one forward pass over the bones meets parents before
      // children.
      if (d_.findBone(bone.name) >= 0) return fail(where + " is listed twice");
      std::string parent;
      if (!string(b, "parent", &parent, where)) return false;
      if (!parent.empty()) {
        bone.parent = d_.findBone(parent);
        if (bone.parent < 0) return fail(where + " names a parent '" + parent + "' not listed before it");
      } else if (!d_.bones_.empty()) {
        return fail(where + " has no parent");
      }
      if (!number(b, "x", 0, &bone.x, where) || !number(b, "y", 0, &bone.y, where) ||
          !number(b, "rotation", 0, &bone.rotation, where) || !number(b, "scaleX", 1, &bone.scaleX, where) ||
          !number(b, "scaleY", 1, &bone.scaleY, where) || !number(b, "length", 0, &bone.length, where))
        return false;
      // Only lengths take the data scale. Rotation is an angle and scaleX and scaleY are ratios,
      // so they stay as read.
      bone.x *= scale_;
      bone.y *= scale_;
      bone.length *= scale_;
      d_.bones_.push_back(std::move(bone));
    }
    return true;
  }

  bool readSlots(const Json& root) {
    auto it = root.find("slots");
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_array()) return fail("slots is not an array");
    for (const Json& s : *it) {
      if (!s.is_object()) return fail("a slot is not an object");
      SlotData slot;
      if (!string(s, "name", &slot.name, "slot") || slot.name.empty()) return fail("a slot has no name");
      std::string where = "slot '" + slot.name + "'";
      if (d_.findSlot(slot.name) >= 0) return fail(where + " is listed twice");
      std::string bone, color, blend;
      if (!string(s, "bone", &bone, where) || !string(s, "attachment", &slot.attachmentName, where) ||
          !string(s, "color", &color, where) || !string(s, "blend", &blend, where))
        return false;
      slot.bone = d_.findBone(bone);
      // An absent "bone" ends up here as well: the empty name matches nothing, since readBones
      // refuses unnamed bones.
      if (slot.bone < 0) return fail(where + " names a missing bone '" + bone + "'");
      if (!color.empty() && !parseColor(color, &slot.color)) return fail(where + " has a bad color '" + color + "'");
      // Multiply and screen have no counterpart in the renderer; they draw as normal.
      if (blend == "additive") slot.blend = BlendMode::Additive;
      d_.slots_.push_back(std::move(slot));
    }
    return true;
  }

  bool readSkins(const Json& root) {
    // One list per slot, made before the early returns below, so slot indices fit `attachments_`
    // even when there are no skins.
    d_.attachments_.assign(d_.slots_.size(), {});
    auto it = root.find("skins");
    if (it == root.end() || it->is_null()) return true;
    const Json* skin = nullptr;
    if (it->is_array()) {
      for (const Json& s : *it) {
        if (!s.is_object()) return fail("a skin is not an object");
        auto name = s.find("name");
        // The search does not stop at a match: if several skins are called "default", the last one
        // counts. Other skins are ignored.
        if (name != s.end() && *name == "default") {
          auto a = s.find("attachments");
          skin = a == s.end() ? nullptr : &*a;
        }
      }
    } else if (it->is_object()) {  // older files: { "default": { slot: {...} } }
      auto a = it->find("default");
      if (a != it->end()) skin = &*a;
    } else {
      return fail("skins is neither an array nor an object");
    }
    if (!skin || skin->is_null()) return true;
    if (!skin->is_object()) return fail("the default skin's attachments are not an object");
    for (const auto& [slotName, entries] : skin->items()) {
      int slot = d_.findSlot(slotName);
      if (slot < 0) return fail("the default skin names a missing slot '" + slotName + "'");
      if (!entries.is_object()) return fail("skin slot '" + slotName + "' is not an object");
      for (const auto& [name, a] : entries.items()) {
        std::string where = "attachment '" + name + "'";
        if (!a.is_object()) return fail(where + " is not an object");
        std::string type = "region";
        if (!string(a, "type", &type, where)) return false;
        // Skipped before the region lookup, so a mesh whose picture is not in the atlas does not
        // make the file fail.
        if (type != "region") continue;  // meshes, paths, boxes: not drawn
        RegionAttachment att;
        att.name = name;
        // "name" renames the picture behind a skin key; "path" overrides both.
        std::string picture = name;
        if (!string(a, "name", &picture, where)) return false;
        att.path = picture;
        std::string color;
        if (!string(a, "path", &att.path, where) || !string(a, "color", &color, where)) return false;
        if (!color.empty() && !parseColor(color, &att.color)) return fail(where + " has a bad color '" + color + "'");
        if (!number(a, "x", 0, &att.x, where) || !number(a, "y", 0, &att.y, where) ||
            !number(a, "rotation", 0, &att.rotation, where) || !number(a, "scaleX", 1, &att.scaleX, where) ||
            !number(a, "scaleY", 1, &att.scaleY, where) || !number(a, "width", 32, &att.width, where) ||
            !number(a, "height", 32, &att.height, where))
          return false;
        if (att.width < 0 || att.height < 0) return fail(where + " has a negative size");
        att.region = d_.atlas_->findRegion(att.path);
        if (!att.region) return fail(where + " names a missing atlas region '" + att.path + "'");
        // Must happen before computeQuad, which bakes these values into the corners. The packed
        // offset and size need no scaling of their own, as they are multiplied by width /
        // originalWidth, which already carries it.
        att.x *= scale_;
        att.y *= scale_;
        att.width *= scale_;
        att.height *= scale_;
        computeQuad(att, d_.atlas_->pages()[static_cast<size_t>(att.region->page)]);
        d_.attachments_[static_cast<size_t>(slot)].push_back(std::move(att));
      }
    }
    // Runs after all the lists are filled. Any setup name without a region attachment is cleared
    // without an error, which covers misspelled names as well as other kinds.
    for (size_t i = 0; i < d_.slots_.size(); ++i) {
      const std::string& name = d_.slots_[i].attachmentName;
      if (!name.empty() && !d_.findAttachment(static_cast<int>(i), name)) {
        // A setup attachment of a kind not drawn here (a mesh, say): the slot shows nothing.
        d_.slots_[i].attachmentName.clear();
      }
    }
    return true;
  }

  // "stepped", a Bezier as four numbers in an array, or its first handle
  // number under "curve" with the others under c2, c3 and c4.
  bool readCurve(const Json& k, Curve* curve, const std::string& where) {
    auto c = k.find("curve");
    if (c == k.end() || c->is_null()) return true;
    // Defaults for handles left out of the number form: "curve": 0.25 with "c3": 0.75 gives 0.25,
    // 0, 0.75, 1.
    float h[4] = {0, 0, 1, 1};
    if (c->is_string()) {
      if (*c == "stepped") curve->kind = Curve::Kind::Stepped;
      return true;  // "linear", or a name this runtime does not know
    }
    if (c->is_array()) {
      if (c->size() != 4) return fail(where + " has a curve that is not four numbers");
      for (size_t i = 0; i < 4; ++i)
        if (!toFloat((*c)[i], &h[i])) return fail(where + " has a curve that is not four numbers");
    } else if (c->is_number()) {
      if (!toFloat(*c, &h[0]) || !number(k, "c2", 0, &h[1], where) || !number(k, "c3", 1, &h[2], where) ||
          !number(k, "c4", 1, &h[3], where))
        return fail(where + " has a bad curve");
    } else {
      return fail(where + " has a bad curve");
    }
    curve->kind = Curve::Kind::Bezier;
    // Time handles are held to 0..1 so that ease() can search by bisection. Value handles are not
    // clamped, so a curve may overshoot either key's value.
    curve->cx1 = std::clamp(h[0], 0.0f, 1.0f);
    curve->cy1 = h[1];
    curve->cx2 = std::clamp(h[2], 0.0f, 1.0f);
    curve->cy2 = h[3];
    return true;
  }

  // Reads "time" and "curve" of every key of one timeline.
  bool readKeys(const Json& list, Keys* keys, const std::string& where) {
    if (!list.is_array()) return fail(where + " is not an array");
    for (const Json& k : list) {
      if (!k.is_object()) return fail(where + " has a key that is not an object");
      float t = 0;
      if (!number(k, "time", 0, &t, where)) return false;
      if (t < 0) return fail(where + " has a negative key time");
      // Equal times are allowed and make an instant jump. An absent time counts as 0, so after a
      // key later than 0 it is refused here.
      if (!keys->times.empty() && t < keys->times.back()) return fail(where + " has keys out of order");
      Curve curve;
      if (!readCurve(k, &curve, where)) return false;
      // Both vectors grow together, so index k names the same key in each; the callers add their
      // values in the same order.
      keys->times.push_back(t);
      keys->curves.push_back(curve);
    }
    return true;
  }

  bool readBoneTimelines(const Json& bones, Animation& anim, const std::string& where) {
    if (!bones.is_object()) return fail(where + ": bones is not an object");
    for (const auto& [boneName, timelines] : bones.items()) {
      int bone = d_.findBone(boneName);
      if (bone < 0) return fail(where + " names a missing bone '" + boneName + "'");
      if (!timelines.is_object()) return fail(where + ": bone '" + boneName + "' is not an object");
      for (const auto& [kind, list] : timelines.items()) {
        BoneTimeline tl;
        tl.bone = bone;
        float def = 0;
        if (kind == "rotate")
          tl.kind = BoneTimeline::Kind::Rotate;
        else if (kind == "translate")
          tl.kind = BoneTimeline::Kind::Translate;
        else if (kind == "scale")
          tl.kind = BoneTimeline::Kind::Scale, def = 1;
        else
          continue;  // shear
        std::string at = where + " " + kind + " of '" + boneName + "'";
        // Also proves that `list` is an array of objects, which the loop over the same list below
        // takes for granted.
        if (!readKeys(list, &tl.keys, at)) return false;
        for (const Json& k : list) {
          Vec2 v;
          if (tl.kind == BoneTimeline::Kind::Rotate) {
            if (!number(k, "angle", 0, &v.x, at)) return false;
          } else if (!number(k, "x", def, &v.x, at) || !number(k, "y", def, &v.y, at)) {
            return false;
          }
          if (tl.kind == BoneTimeline::Kind::Translate) v = v * scale_;
          tl.values.push_back(v);
        }
        // Empty timelines are dropped, so every stored timeline has at least one key.
        if (!tl.keys.times.empty()) anim.boneTimelines.push_back(std::move(tl));
      }
    }
    return true;
  }

  bool readSlotTimelines(const Json& slots, Animation& anim, const std::string& where) {
    if (!slots.is_object()) return fail(where + ": slots is not an object");
    for (const auto& [slotName, timelines] : slots.items()) {
      int slot = d_.findSlot(slotName);
      if (slot < 0) return fail(where + " names a missing slot '" + slotName + "'");
      if (!timelines.is_object()) return fail(where + ": slot '" + slotName + "' is not an object");
      for (const auto& [kind, list] : timelines.items()) {
        std::string at = where + " " + kind + " of '" + slotName + "'";
        if (kind == "attachment") {
          SlotAttachmentTimeline tl;
          tl.slot = slot;
          if (!readKeys(list, &tl.keys, at)) return false;
          for (const Json& k : list) {
            // Stays empty when the key has no name or a null one, which hides the slot from that
            // key on.
            std::string name;
            if (!string(k, "name", &name, at)) return false;
            tl.names.push_back(std::move(name));
          }
          if (!tl.keys.times.empty()) anim.attachmentTimelines.push_back(std::move(tl));
        } else if (kind == "color") {
          SlotColorTimeline tl;
          tl.slot = slot;
          if (!readKeys(list, &tl.keys, at)) return false;
          for (const Json& k : list) {
            // A key without a colour means opaque white.
            std::string text = "ffffffff";
            Color4F c;
            if (!string(k, "color", &text, at)) return false;
            if (!parseColor(text, &c)) return fail(at + " has a bad color '" + text + "'");
            tl.colors.push_back(c);
          }
          if (!tl.keys.times.empty()) anim.colorTimelines.push_back(std::move(tl));
        }
      }
    }
    return true;
  }

  // Json keeps object members in file order, so animations_ follows the file.
  bool readAnimations(const Json& root) {
    auto it = root.find("animations");
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_object()) return fail("animations is not an object");
    for (const auto& [name, a] : it->items()) {
      std::string where = "animation '" + name + "'";
      if (!a.is_object()) return fail(where + " is not an object");
      Animation anim;
      anim.name = name;
      if (auto b = a.find("bones"); b != a.end() && !readBoneTimelines(*b, anim, where)) return false;
      if (auto s = a.find("slots"); s != a.end() && !readSlotTimelines(*s, anim, where)) return false;
      // Taken from the whole animation object, so it can exceed the last key of the timelines
      // stored above.
      anim.duration = latestKeyTime(a, 0);
      d_.animations_.push_back(std::move(anim));
    }
    return true;
  }
};

std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view json, std::shared_ptr<Atlas> atlas, float scale,
                                                  std::string& error) {
  auto setError = [&](const std::string& what) {
    error = what;
    return nullptr;
  };
  if (!atlas) return setError("no atlas");
  // NaN and infinity need their own test: "scale <= 0" is false for NaN and for positive infinity.
  if (!std::isfinite(scale) || scale <= 0) return setError("bad data scale " + std::to_string(scale));
  for (const AtlasPage& page : atlas->pages())
    if (page.width <= 0 || page.height <= 0) return setError("atlas page '" + page.name + "' has no size");
  // Has to precede Json::parse, which would already have spent the memory this limit guards.
  if (!nestsWithin(json, kMaxJsonDepth))
    return setError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  // The last two arguments mean no callback and no exceptions; malformed text comes back as a
  // discarded value instead.
  Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) return setError("not valid JSON");
  auto data = std::make_shared<SkeletonData>();
  data->atlas_ = std::move(atlas);
  data->scale_ = scale;
  // Exceptions thrown while reading become an ordinary error message. On each failing path `data`
  // goes out of scope, so no half-read skeleton gets out; on success `error` is left as it was.
  try {
    SkeletonDataReader reader(*data, scale);
    if (!reader.read(root)) return setError(reader.error());
  } catch (const std::exception& e) {
    return setError(e.what());
  }
  return data;
}

std::vector<std::string> SkeletonData::animationNames() const {
  std::vector<std::string> names;
  names.reserve(animations_.size());
  for (const Animation& a : animations_) names.push_back(a.name);
  return names;
}

// A linear search by exact name, giving -1 when absent. It is also called while bones_ is still
// being filled.
int SkeletonData::findBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer refers into animations_ and is good only as long as this SkeletonData lives.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

const RegionAttachment* SkeletonData::findAttachment(int slot, std::string_view name) const {
  // The empty name, used for "nothing attached", yields nullptr like an unknown one. The index is
  // checked against attachments_, not slots_, so a negative or too large slot is answered with
  // nullptr too.
  if (slot < 0 || static_cast<size_t>(slot) >= attachments_.size() || name.empty()) return nullptr;
  for (const RegionAttachment& a : attachments_[static_cast<size_t>(slot)])
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace eng
