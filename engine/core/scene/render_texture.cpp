/*
 * Renders node trees into an off-screen software device and keeps the result as a texture that the
 * node itself can draw in a scene. begin() clears the device to transparent, visit() draws into it
 * while the picture is open, and end() copies the pixels into snapshot_, which is what draw()
 * shows. Saving reads the device directly, so it does not depend on snapshot_.
 */
#include "core/scene/render_texture.h"

#include <SDL.h>

#include "base/files.h"
#include "base/log.h"
#include "core/scene/scene.h"
#include "render/png_file.h"
#include "render/render_context.h"
#include "render/render_device.h"
#include "render/texture.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* rt = new RenderTexture();
  rt->autorelease();
  rt->device_ = RenderDevice::createSoftware(width, height);
  if (!rt->device_) return nullptr;
  rt->width_ = width;
  rt->height_ = height;
  rt->setContentSize({static_cast<float>(width), static_cast<float>(height)});
  return rt;
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin() {
  device_->clear({0, 0, 0, 0});
  open_ = true;
}

void RenderTexture::visit(Node* node) {
  if (!open_ || !node) return;
  RenderContext ctx(*device_, {static_cast<float>(width_), static_cast<float>(height_)});
  // drawTree() applies the node's own transform, so the base is its parent's world transform, or
  // identity for a node without a parent.
  Affine parentWorld = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine::identity();
  drawTree(node, ctx, parentWorld);
}

void RenderTexture::end() {
  if (!open_) return;
  open_ = false;
  // SDL batches draw calls; without the flush the surface could miss the latest ones.
  SDL_RenderFlush(device_->renderer());
  // A copy, so that a later begin() can clear the device while draw() still shows the finished
  // picture.
  SDL_Surface* copy = SDL_DuplicateSurface(device_->surface());
  if (!snapshot_)
    snapshot_ = Texture::createWithSurface(copy, "render texture");
  else
    snapshot_->replaceSurface(copy);
}

bool RenderTexture::saveToFile(const std::string& name) { return saveToPath(Files::instance().writablePath(name)); }

bool RenderTexture::saveToPath(const std::string& path) {
  SDL_RenderFlush(device_->renderer());
  return savePng(device_->surface(), path);
}

void RenderTexture::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!snapshot_) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  ctx.drawQuad(snapshot_.get(), world, {0, 0, w, h}, {0, 0, w, h}, {color_.r, color_.g, color_.b, opacity});
}

bool savePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  std::string error;
  if (!writePng(surface, path, error)) {
    logf("render: cannot write \"%s\": %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
