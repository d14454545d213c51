// Large pictures drawn in tiles through SDL's software renderer: the picture
// arrives whole, without seams, where one large triangle would crash it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "TiledSprite.h"
#include "tests/support/engine_fixture.h"

namespace {

class TiledSpriteTest : public testing_support::EngineTest {};

TEST_F(TiledSpriteTest, TilesOnlyWhatTheRendererCannotTakeInOnePiece) {
  struct Case {
    int w, h;
    double area;
    bool whole;
  } cases[] = {
      {1024, 768, 1024.0 * 768, false},  // a window-sized background
      {1024, 768, 500.0 * 400, true},
      {440, 332, 431.0 * 432, true},     // a framed still
      {96, 96, 96.0 * 96 * 16, true},
      {1024, 768, 1229.0 * 768 * 4, false},  // a larger screenshot
  };
  for (const Case& c : cases) {
    const int side = TiledSprite::TileSide(c.w, c.h, c.area);
    EXPECT_EQ(side == std::max(c.w, c.h), c.whole) << c.w << "x" << c.h << " over " << c.area << ": " << side;
    EXPECT_GE(side, 16);
  }
}

TEST_F(TiledSpriteTest, AWindowSizedPictureArrivesWholeInAScreenshot) {
  // Smooth ramps: next to each other, pixels differ by at most one step, so
  // SDL's own sampling stays within a step while a seam or a gap shows.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 768; ++y) {
    auto* row = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch;
    for (int x = 0; x < 1024; ++x) {
      uint8_t* p = row + 4 * x;
      p[0] = static_cast<uint8_t>(x / 4);
      p[1] = static_cast<uint8_t>(y / 3);
      p[2] = static_cast<uint8_t>((x + y) / 8);
      p[3] = 255;
    }
  }
  ASSERT_EQ(IMG_SavePNG(picture, dir.file("big.png").c_str()), 0);
  TiledSprite* sprite = TiledSprite::create("big.png");
  sprite->setPosition(512, 384);
  scene->addChild(sprite);
  ASSERT_TRUE(director().saveScreenshot(dir.file("shot.png")));
  SDL_Surface* raw = IMG_Load(dir.file("shot.png").c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int worst = 0;
  for (int y = 0; y < 768; ++y) {
    const auto* a = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
    const auto* b = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
    for (int i = 0; i < 1024 * 4; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  EXPECT_LE(worst, 2);
  SDL_FreeSurface(shot);
  SDL_FreeSurface(picture);
  // A missing picture gives an empty sprite that draws nothing.
  TiledSprite* empty = TiledSprite::create("missing.png");
  EXPECT_EQ(empty->getContentSize(), eng::Size(0, 0));
  scene->addChild(empty);
  EXPECT_TRUE(director().saveScreenshot(dir.file("shot2.png")));
}

}  // namespace
