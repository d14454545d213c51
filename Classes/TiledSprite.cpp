#include "TiledSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace {
// Half the renderer's limit, for a margin.
constexpr double kSafeProduct = 268435456.0;  // 2^28
constexpr int kSmallestTile = 16;
}  // namespace

TiledSprite* TiledSprite::create(const std::string& file) {
  auto* sprite = new TiledSprite();
  sprite->autorelease();
  sprite->setTexture(file);
  return sprite;
}

int TiledSprite::TileSide(int w, int h, double pixelArea) {
  int side = std::max(w, h);
  const double largest = std::max(w, h);
  const double total = static_cast<double>(w) * h;
  // A tile covers its share of the picture's area on screen.
  auto tileArea = [&](int s) { return pixelArea * std::min(s, w) * std::min(s, h) / total; };
  while (side > kSmallestTile && tileArea(side) * largest >= kSafeProduct) side /= 2;
  return side;
}

void TiledSprite::draw(eng::RenderContext& ctx, const eng::Affine& world, uint8_t opacity) {
  eng::Texture* texture = getTexture();
  if (!texture || opacity == 0 || texture->width() <= 0 || texture->height() <= 0) return;
  const int w = texture->width(), h = texture->height();
  const float cw = contentSize_.width, ch = contentSize_.height;
  const eng::Size design = eng::Director::instance().getWinSize();
  const double toPixels = design.width > 0 && design.height > 0
                              ? (ctx.device().width() / design.width) * (ctx.device().height() / design.height)
                              : 1.0;
  const double pixelArea = std::abs(world.a * world.d - world.b * world.c) * cw * ch * toPixels;
  const int side = TileSide(w, h, pixelArea);
  const eng::Color4B colour{color_.r, color_.g, color_.b, opacity};
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int ty = 0; ty < h; ty += side) {
    const float th = static_cast<float>(std::min(side, h - ty));
    for (int tx = 0; tx < w; tx += side) {
      const float tw = static_cast<float>(std::min(side, w - tx));
      // Texture rows run top to bottom, node space bottom to top.
      const eng::Rect local{tx / fw * cw, ch - (ty + th) / fh * ch, tw / fw * cw, th / fh * ch};
      ctx.drawQuad(texture, world, local, {static_cast<float>(tx), static_cast<float>(ty), tw, th}, colour);
    }
  }
}
