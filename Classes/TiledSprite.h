#pragma once

#include <string>

#include "engine/scene/sprite.h"

// A sprite that draws a large picture in tiles when it covers a large area.
// SDL's software renderer (the one headless pictures and render textures
// use) overflows, and crashes, on a textured triangle whose area in pixels
// times the texture's size passes about 2^29, such as a window-sized
// background; tiles keep every triangle below that. Small pictures draw in
// one piece, as a plain sprite does.
class TiledSprite : public eng::Sprite {
 public:
  // An empty sprite (no picture, size 0) when the picture cannot be loaded;
  // the texture cache logs the file.
  static TiledSprite* create(const std::string& file);

  void draw(eng::RenderContext& ctx, const eng::Affine& world, uint8_t opacity) override;

  // The side, in texture pixels, of the tiles for a picture of w x h pixels
  // drawn over `pixelArea` device pixels; the picture's own larger side when
  // one piece is safe.
  static int TileSide(int w, int h, double pixelArea);
};
