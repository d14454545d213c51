// Pictures written as PNG files read back with the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <random>
#include <string>

#include "render/png_file.h"
#include "tests/support/test_support.h"

namespace {

SDL_Surface* noisePicture(int w, int h, SDL_PixelFormatEnum format, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    // Runs of one colour and noise, so that both long matches and none occur.
    for (int x = 0; x < w * 4; ++x) row[x] = (x / 64) % 2 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(y);
  }
  return s;
}

TEST(PngFileTest, PicturesReadBackPixelForPixel) {
  testing_support::TempDir dir;
  struct Case {
    int w, h;
    SDL_PixelFormatEnum format;
  };
  // One pixel, odd sizes, a picture larger than one output chunk, and a
  // surface in another pixel order.
  for (const Case& c : {Case{1, 1, SDL_PIXELFORMAT_RGBA32}, Case{3, 7, SDL_PIXELFORMAT_RGBA32},
                        Case{1024, 768, SDL_PIXELFORMAT_RGBA32}, Case{33, 65, SDL_PIXELFORMAT_ARGB8888}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_Surface* picture = noisePicture(c.w, c.h, c.format, static_cast<uint32_t>(c.w * 31 + c.h));
    const std::string path = dir.file("p.png");
    std::string error;
    ASSERT_TRUE(eng::writePng(picture, path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* a = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(b->w, c.w);
    ASSERT_EQ(b->h, c.h);
    int differing = 0;
    for (int y = 0; y < c.h; ++y) {
      const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
      const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < c.w * 4; ++x) differing += ra[x] != rb[x];
    }
    EXPECT_EQ(differing, 0);
    for (SDL_Surface* s : {picture, loaded, a, b}) SDL_FreeSurface(s);
  }
}

TEST(PngFileTest, AFolderThatDoesNotExistGivesTheReason) {
  testing_support::TempDir dir;
  SDL_Surface* picture = noisePicture(4, 4, SDL_PIXELFORMAT_RGBA32, 1);
  std::string error;
  EXPECT_FALSE(eng::writePng(picture, dir.file("missing/p.png"), error));
  EXPECT_FALSE(error.empty());
  SDL_FreeSurface(picture);
}

}  // namespace
