/*
 * Plays skeletal animation on a scene node and turns the posed skeleton into triangle batches. The
 * loader supplies one shared, read-only data object, from which both the skeleton (the pose) and
 * the animation state (the tracks) are built. Each update advances the tracks, writes their result
 * into the skeleton and recomputes the world transforms. Drawing and the bounding box then read
 * that pose without advancing time.
 */
#include "skeleton/skeleton_node.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "render/render_context.h"
#include "render/texture.h"
#include "skeleton/skeleton_loader.h"

namespace eng {

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  // The loader has already logged the reason when this is null.
  std::shared_ptr<SkeletonData> data = loadSkeletonData(jsonFile, atlasFile, scale);
  if (!data) return nullptr;
  auto* node = new SkeletonNode(std::move(data), jsonFile);
  node->autorelease();
  return node;
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data, std::string file)
    : data_(std::move(data)), skeleton_(data_), state_(data_), file_(std::move(file)) {
  // state_ was built from data_, not from the moved-from parameter, so data_ has to stay declared
  // before skeleton_ and state_.
  state_.setLabel("skeleton \"" + file_ + "\"");
}

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  return state_.setAnimation(track, name, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  return state_.addAnimation(track, name, loop, delay);
}

void SkeletonNode::setToSetupPose() {
  skeleton_.setToSetupPose();
  // World transforms are derived from the bones' local pose, so without this the bounding box
  // would still show the old pose until the next update.
  skeleton_.updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
  skeleton_.setBonesToSetupPose();
  skeleton_.updateWorldTransform();
}

// Slots do not move bones, so the world transforms stay valid.
void SkeletonNode::setSlotsToSetupPose() { skeleton_.setSlotsToSetupPose(); }

Rect SkeletonNode::getBoundingBox() const { return nodeToParentTransform().applyToRect(skeleton_.boundingBox()); }

void SkeletonNode::onEnter() {
  Node::onEnter();
  // Again on every entry: a removal with cleanup drops the timer.
  scheduleUpdate();
}

void SkeletonNode::update(float dt) {
  // The order matters: apply() poses from the track times just advanced, and the world transforms
  // are derived from that pose. Swapping steps would show the bones a frame late.
  state_.update(dt);
  state_.apply(skeleton_);
  skeleton_.updateWorldTransform();
}

void SkeletonNode::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (opacity == 0) return;
  skeleton_.computeQuads(quads_);
  const auto& pages = data_->atlas().pages();
  const float nodeAlpha = static_cast<float>(opacity) / 255.0f;
  auto channel = [](float v, float tint) {
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 with a tint of 1 gives 127.5 + 0.5 =
    // 128. The clamp keeps the cast within 0 to 255.
    return static_cast<uint8_t>(std::clamp(v * tint, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  // Consecutive attachments on one page with one blend mode go in one call.
  size_t i = 0;
  // Batches merge only neighbours, which keeps the back-to-front order: quads on pages 0, 0, 1, 0
  // with one blend mode make three calls. The inner loop accepts at least the quad that started
  // the batch, so i advances on every pass.
  while (i < quads_.size()) {
    const int page = quads_[i].page;
    const BlendMode blend = quads_[i].blend;
    Texture* texture = pages[static_cast<size_t>(page)].texture.get();
    const float tw = texture ? static_cast<float>(texture->width()) : 1;
    const float th = texture ? static_cast<float>(texture->height()) : 1;
    vertices.clear();
    indices.clear();
    for (; i < quads_.size() && quads_[i].page == page && quads_[i].blend == blend; ++i) {
      const AttachmentQuad& q = quads_[i];
      Color4B c{channel(q.color.r, color_.r / 255.0f), channel(q.color.g, color_.g / 255.0f),
                channel(q.color.b, color_.b / 255.0f), channel(q.color.a, nodeAlpha)};
      // Skipped quads add no vertices, which is why base comes from the vertex count and not from
      // i.
      if (c.a == 0) continue;
      // A pose blown up by extreme values is not drawn.
      if (!std::all_of(std::begin(q.positions), std::end(q.positions),
                       [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }))
        continue;
      const int base = static_cast<int>(vertices.size());
      // Texture coordinates go from fractions to pixels: u = 0.5 on a page 256 wide becomes 128.
      for (int k = 0; k < 4; ++k)
        vertices.push_back({world.apply(q.positions[k]), c, {q.uvs[k].x * tw, q.uvs[k].y * th}});
      // Two triangles share the diagonal from corner 0 to corner 2; the second quad of a batch has
      // base 4 and gives 4, 5, 6, 6, 7, 4.
      for (int k : {0, 1, 2, 2, 3, 0}) indices.push_back(base + k);
    }
    if (texture && !vertices.empty())
      ctx.drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                        static_cast<int>(indices.size()), blend);
  }
}

void SkeletonNode::describe(nlohmann::ordered_json& out) const {
  out["file"] = file_;
  nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
  for (int t = 0; t < state_.trackCount(); ++t) {
    const TrackEntry* e = state_.getCurrent(t);
    // An empty track adds a null, so that a position in the array remains the track number.
    tracks.push_back(e ? nlohmann::ordered_json(e->animationName()) : nlohmann::ordered_json());
  }
  out["tracks"] = std::move(tracks);
}

}  // namespace eng
