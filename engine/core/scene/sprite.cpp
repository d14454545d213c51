/*
 * Draws a texture as a quad with the node's colour, opacity and blend mode. Textures come from the
 * cache by file name or straight from the caller, and both ways end in setTexture(Texture*), which
 * keeps the reference, the name and the content size in step.
 */
#include "core/scene/sprite.h"

#include <nlohmann/json.hpp>

#include "render/texture.h"

namespace eng {

Sprite* Sprite::create(const std::string& file) {
  Texture* texture = TextureCache::instance().load(file);
  if (!texture) return nullptr;
  auto* sprite = new Sprite();
  sprite->setTexture(texture);
  sprite->file_ = file;
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  auto* sprite = new Sprite();
  sprite->setTexture(texture);
  sprite->autorelease();
  return sprite;
}

bool Sprite::setTexture(const std::string& file) {
  Texture* texture = TextureCache::instance().load(file);
  if (!texture) return false;
  setTexture(texture);
  // Set after the call above, because that call puts the texture's own name into file_.
  file_ = file;
  return true;
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  file_ = texture ? texture->name() : "";
  // Without a texture the previous content size stays.
  if (texture) setContentSize({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void Sprite::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!texture_ || opacity == 0) return;
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // The whole texture is stretched over the content size: a 64 x 64 picture whose size was set to
  // 128 x 32 is drawn twice as wide and half as high.
  ctx.drawQuad(texture_.get(), world, {0, 0, contentSize_.width, contentSize_.height}, {0, 0, w, h},
               {color_.r, color_.g, color_.b, opacity}, blend_);
}

void Sprite::describe(nlohmann::ordered_json& out) const {
  if (!file_.empty()) out["file"] = file_;
}

}  // namespace eng
