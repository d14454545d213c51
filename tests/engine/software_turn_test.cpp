// A picture turned a quarter and drawn into a picture in memory comes out as
// the picture turned pixel for pixel and then copied upright, linearly
// filtered, with the pixels SDL's own copy gives, at any size of target.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/ref.h"
#include "render/render_context.h"
#include "render/render_device.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

namespace {

uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
  uint32_t p;
  std::memcpy(&p, static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4, 4);
  return p;
}

struct Turn {
  const char* what;
  bool clockwise;
  bool exact;            // corners exactly on a rectangle, not as a turned node's fall
  eng::Rect part;        // of the picture, in its pixels (rows top to bottom)
  float scaleX, scaleY;  // of the part, before it is turned
  eng::Vec2 at;          // where the part's centre lands, in target pixels
  eng::Color4B color;
  bool additive;
};

// Draws `t` through the engine's path into one software target and, into
// another with the same noise, the part turned by hand and drawn upright by
// SDL's own copy; the number of bytes that differ.
int differingBytes(SDL_Surface* picture, const Turn& t, int width, int height, uint32_t seed) {
  std::unique_ptr<eng::RenderDevice> drawn = eng::RenderDevice::createSoftware(width, height);
  std::unique_ptr<eng::RenderDevice> expected = eng::RenderDevice::createSoftware(width, height);
  testing_support::fillNoise(drawn->surface(), seed);
  std::memcpy(expected->surface()->pixels, drawn->surface()->pixels,
              static_cast<size_t>(drawn->surface()->pitch) * height);

  SDL_Surface* own = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  eng::RefPtr<eng::Texture> texture = eng::Texture::createWithSurface(own, "turned");
  const float w = t.part.size.width, h = t.part.size.height;
  // A node turned a quarter (clockwise on screen: -90 degrees in the
  // target's y-up space), scaled about the part's centre.
  const float angle = static_cast<float>(t.clockwise ? -M_PI / 2 : M_PI / 2);
  const float cs = t.exact ? 0.0f : std::cos(angle), sn = t.exact ? (t.clockwise ? -1.0f : 1.0f) : std::sin(angle);
  eng::Affine world;
  world.a = cs * t.scaleX, world.b = sn * t.scaleX, world.c = -sn * t.scaleY, world.d = cs * t.scaleY;
  const eng::Vec2 centre{t.at.x, static_cast<float>(height) - t.at.y};
  const eng::Vec2 half = world.apply({w / 2, h / 2});
  world.tx = centre.x - half.x, world.ty = centre.y - half.y;
  eng::RenderContext context(*drawn, {static_cast<float>(width), static_cast<float>(height)});
  context.drawQuad(texture.get(), world, {0, 0, w, h}, t.part, t.color,
                   t.additive ? eng::BlendMode::Additive : eng::BlendMode::Alpha);
  SDL_RenderFlush(drawn->renderer());

  // The part turned by hand: clockwise its top row becomes the right column.
  const int px = static_cast<int>(t.part.minX()), py = static_cast<int>(t.part.minY());
  const int pw = static_cast<int>(w), ph = static_cast<int>(h);
  SDL_Surface* turned = SDL_CreateRGBSurfaceWithFormat(0, ph, pw, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < pw; ++y)
    for (int x = 0; x < ph; ++x) {
      const uint32_t p =
          t.clockwise ? pixelAt(picture, px + y, py + ph - 1 - x) : pixelAt(picture, px + pw - 1 - y, py + x);
      std::memcpy(static_cast<uint8_t*>(turned->pixels) + static_cast<size_t>(y) * turned->pitch + x * 4, &p, 4);
    }
  // Where the turned node's corners fall, in SDL's top-down pixels.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (eng::Vec2 corner : {eng::Vec2{0, 0}, eng::Vec2{w, 0}, eng::Vec2{0, h}, eng::Vec2{w, h}}) {
    const eng::Vec2 p = world.apply(corner);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, static_cast<float>(height) - p.y), maxY = std::max(maxY, static_cast<float>(height) - p.y);
  }
  SDL_Texture* copy = eng::RenderDevice::createCopy(expected->renderer(), turned);
  SDL_SetTextureBlendMode(copy, t.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(copy, t.color.r, t.color.g, t.color.b);
  SDL_SetTextureAlphaMod(copy, t.color.a);
  const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
  SDL_RenderCopyF(expected->renderer(), copy, nullptr, &dst);
  SDL_RenderFlush(expected->renderer());

  const int differing = testing_support::differingBytes(drawn->surface(), expected->surface());
  SDL_DestroyTexture(copy);
  SDL_FreeSurface(turned);
  texture = nullptr;
  eng::AutoreleasePool::instance().drain();
  return differing;
}

TEST(SoftwareTurnTest, QuarterTurnedPicturesAreTheTurnedPixelsCopied) {
  const eng::Color4B plain{255, 255, 255, 255};
  const Turn turns[] = {
      {"clockwise, enlarged unevenly", true, false, {0, 0, 40, 30}, 2.0f, 2.2f, {80, 60}, plain, false},
      {"anticlockwise, shrunk, faded", false, false, {0, 0, 40, 30}, 0.7f, 0.6f, {50, 40}, {255, 255, 255, 150}, false},
      // SDL's renderer takes an exact rectangle for an upright copy and
      // draws the picture unturned.
      {"clockwise, exact corners, tinted", true, true, {0, 0, 40, 30}, 1.5f, 1.5f, {70, 50}, {200, 90, 40, 255}, false},
      {"anticlockwise, exact corners, added", false, true, {0, 0, 40, 30}, 1.3f, 1.7f, {60, 70}, plain, true},
      {"part, over the top left", true, false, {6, 4, 20, 18}, 3.0f, 2.5f, {10, 12}, {255, 255, 255, 200}, false},
      {"part, over the bottom right", false, false, {10, 3, 25, 22}, 2.0f, 2.0f, {150, 110}, plain, false},
      {"at its own size", true, true, {0, 0, 40, 30}, 1.0f, 1.0f, {80, 60}, plain, false},
  };
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  testing_support::fillNoise(picture, 5);
  uint32_t seed = 40;
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(differingBytes(picture, t, 160, 120, ++seed), 0);
  }
  SDL_FreeSurface(picture);
}

// The title screen's language pop-up frame at a large target: 580 x 620
// pixels turned and enlarged past twice. SDL's triangles read outside the
// picture's pixels here (and fault where those lie on a page of their own).
TEST(SoftwareTurnTest, ALargePictureTurnedIntoALargeTargetStaysInsideItsPixels) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 580, 620, 32, SDL_PIXELFORMAT_RGBA32);
  testing_support::fillNoise(picture, 9);
  const Turn frame{"pop-up frame",       true, false, {0, 0, 580, 620}, 2.0f, 2.21f, {1024, 768},
                   {255, 255, 255, 255}, false};
  EXPECT_EQ(differingBytes(picture, frame, 2048, 1536, 77), 0);
  SDL_FreeSurface(picture);
}

}  // namespace
