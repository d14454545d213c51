#pragma once

#include <string>

#include "engine/scene/sprite.h"

// A sprite drawn as tiles of at most kTile x kTile texture pixels. SDL's
// software renderer (the one headless pictures and render textures use)
// crashes on a large textured triangle that lies wholly inside its target,
// such as a window-sized background; tiles keep every triangle small.
class TiledSprite : public eng::Sprite {
 public:
  static constexpr int kTile = 256;

  // An empty sprite (no picture, size 0) when the picture cannot be loaded;
  // the texture cache logs the file.
  static TiledSprite* create(const std::string& file);

  void draw(eng::RenderContext& ctx, const eng::Affine& world, uint8_t opacity) override;
};
