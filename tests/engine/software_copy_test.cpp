// Copies a software device draws on its own pixels give exactly the pixels
// SDL's software renderer gives for the same copy.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "render/render_device.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kW = 64, kH = 48;

struct Case {
  const char* what;
  SDL_Rect src;
  SDL_FRect dst;
  SDL_Color color;
  bool additive;
  bool drawnInPlace;
};

// Draws one copy by SDL's software renderer and by the device itself onto
// the same noise; the number of bytes that differ (the device's copy must
// have been drawn by it where `inPlace` says so).
int differingBytes(SDL_Surface* picture, const Case& c, uint32_t seed) {
  std::unique_ptr<eng::RenderDevice> bySdl = eng::RenderDevice::createSoftware(kW, kH);
  std::unique_ptr<eng::RenderDevice> inPlace = eng::RenderDevice::createSoftware(kW, kH);
  testing_support::fillNoise(bySdl->surface(), seed);
  std::memcpy(inPlace->surface()->pixels, bySdl->surface()->pixels, static_cast<size_t>(bySdl->surface()->pitch) * kH);
  const SDL_BlendMode blend = c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;

  SDL_Texture* fixed = SDL_CreateTextureFromSurface(bySdl->renderer(), picture);
  SDL_SetTextureBlendMode(fixed, blend);
  SDL_SetTextureScaleMode(fixed, SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(fixed, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(fixed, c.color.a);
  SDL_RenderCopyExF(bySdl->renderer(), fixed, &c.src, &c.dst, 0, nullptr, SDL_FLIP_NONE);
  SDL_RenderFlush(bySdl->renderer());

  SDL_Texture* copy = eng::RenderDevice::createCopy(inPlace->renderer(), picture);
  SDL_SetTextureBlendMode(copy, blend);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  EXPECT_EQ(inPlace->drawCopy(copy, c.src, c.dst, c.color, c.additive), c.drawnInPlace);
  if (!c.drawnInPlace) {
    SDL_SetTextureColorMod(copy, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(copy, c.color.a);
    SDL_RenderCopyExF(inPlace->renderer(), copy, &c.src, &c.dst, 0, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(inPlace->renderer());
  }

  const int differing = testing_support::differingBytes(bySdl->surface(), inPlace->surface());
  SDL_DestroyTexture(fixed);
  SDL_DestroyTexture(copy);
  return differing;
}

TEST(SoftwareCopyTest, CopiesDrawnInPlaceGiveSdlsPixels) {
  const Case cases[] = {
      {"faded", {0, 0, 40, 30}, {5, 6, 40, 30}, {255, 255, 255, 180}, false, true},
      {"tinted, opaque", {0, 0, 40, 30}, {5, 6, 40, 30}, {200, 100, 50, 255}, false, true},
      {"tinted and faded, part", {3, 4, 20, 10}, {30, 30, 20, 10}, {90, 255, 10, 77}, false, true},
      {"added", {0, 0, 40, 30}, {10, 2, 40, 30}, {255, 255, 255, 255}, true, true},
      {"added, faded", {0, 0, 40, 30}, {10, 2, 40, 30}, {255, 128, 255, 100}, true, true},
      {"faded, over the top left, at fractions",
       {0, 0, 40, 30},
       {-7.6f, -3.2f, 40, 30},
       {255, 255, 255, 200},
       false,
       true},
      {"faded, over the bottom right", {0, 0, 40, 30}, {50.5f, 40.9f, 40, 30}, {255, 255, 255, 60}, false, true},
      {"enlarged, faded", {0, 0, 40, 30}, {2.5f, 3.7f, 57.3f, 41.1f}, {255, 255, 255, 180}, false, true},
      {"shrunk, tinted", {0, 0, 40, 30}, {10, 10, 27, 21}, {10, 200, 255, 255}, false, true},
      {"enlarged part, plain", {5, 5, 20, 15}, {1, 1, 50, 40}, {255, 255, 255, 255}, false, true},
      {"enlarged, plain, over every edge",
       {0, 0, 40, 30},
       {-20.3f, -10.5f, 100, 70},
       {255, 255, 255, 255},
       false,
       true},
      {"enlarged, added, over the right", {0, 0, 40, 30}, {40, 8, 80, 31}, {255, 255, 255, 140}, true, true},
      {"outside", {0, 0, 40, 30}, {70, 10, 40, 30}, {255, 255, 255, 180}, false, true},
      // SDL's own blitter for a plain copy of its size.
      {"plain", {0, 0, 40, 30}, {5, 6, 40, 30}, {255, 255, 255, 255}, false, false},
  };
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  testing_support::fillNoise(picture, 7);
  uint32_t seed = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(differingBytes(picture, c, ++seed), 0);
  }
  SDL_FreeSurface(picture);
}

// Stretched to every kind of size: shrunk by more than half, by a little,
// one pixel either way, enlarged by odd factors, very thin, from a part of
// the picture and from a picture two pixels wide.
TEST(SoftwareCopyTest, StretchedCopiesGiveSdlsPixelsAtEverySize) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  testing_support::fillNoise(picture, 11);
  SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 2, 30, 32, SDL_PIXELFORMAT_RGBA32);
  testing_support::fillNoise(narrow, 12);
  const int sizes[] = {1, 2, 3, 7, 13, 29, 39, 41, 59, 64, 97};
  uint32_t seed = 300;
  for (int w : sizes) {
    for (int h : sizes) {
      const SDL_Color faded{255, 255, 255, 150}, plain{255, 255, 255, 255};
      for (const Case& c :
           {Case{"whole, faded", {0, 0, 40, 30}, {-1.5f, 3.25f, float(w), float(h)}, faded, false, true},
            Case{"part, plain", {7, 3, 25, 19}, {10, -2, float(w), float(h)}, plain, false, true},
            Case{"narrow, added", {0, 0, 2, 30}, {20.5f, 0, float(w), float(h)}, plain, true, true}}) {
        if ((c.src.w == w && c.src.h == h) || (c.dst.x + float(w) <= 0 || c.dst.y + float(h) <= 0)) continue;
        SCOPED_TRACE(std::string(c.what) + " to " + std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(differingBytes(c.src.w == 2 ? narrow : picture, c, ++seed), 0);
      }
    }
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(narrow);
}

}  // namespace
