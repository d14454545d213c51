/*
 * Draws a picture as a grid of quads instead of one. draw() steps through the texture in kTile
 * pixels and maps each piece to its share of contentSize_, so the picture still stretches to the
 * node's size.
 */
#include "TiledSprite.h"

#include <algorithm>

#include "engine/render/texture.h"

TiledSprite* TiledSprite::create(const std::string& file) {
  auto* sprite = new TiledSprite();
  sprite->autorelease();
  sprite->setTexture(file);
  return sprite;
}

void TiledSprite::draw(eng::RenderContext& ctx, const eng::Affine& world, uint8_t opacity) {
  eng::Texture* texture = getTexture();
  if (!texture || opacity == 0 || texture->width() <= 0 || texture->height() <= 0) return;
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  const float cw = contentSize_.width, ch = contentSize_.height;
  const eng::Color4B colour{color_.r, color_.g, color_.b, opacity};
  for (int ty = 0; ty < texture->height(); ty += kTile) {
    // The last row and column are cut to what is left: a 600-pixel side gives tiles of 256, 256
    // and 88.
    const float th = static_cast<float>(std::min(kTile, texture->height() - ty));
    for (int tx = 0; tx < texture->width(); tx += kTile) {
      const float tw = static_cast<float>(std::min(kTile, texture->width() - tx));
      // Texture rows run top to bottom, node space bottom to top.
      const eng::Rect local{tx / w * cw, ch - (ty + th) / h * ch, tw / w * cw, th / h * ch};
      ctx.drawQuad(texture, world, local, {static_cast<float>(tx), static_cast<float>(ty), tw, th}, colour);
    }
  }
}
