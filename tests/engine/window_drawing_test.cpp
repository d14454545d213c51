// Drawing into a real window through SDL's OpenGL renderer: pictures without
// a transparent pixel, drawn unblended there, and pictures at their own size,
// read texel for texel, give the pixels the blended, filtered draw gives.
// Needs a display with OpenGL: tests/scripts/window_drawing.sh runs these on
// a virtual X server; elsewhere (SDL's dummy driver) they are skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/render_context.h"
#include "render/render_device.h"
#include "render/texture.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr int kW = 320, kH = 200;
constexpr int kPicW = 40, kPicH = 30;

// A picture of varied colours; `transparentEvery` > 0 makes every n-th
// pixel half transparent.
eng::Texture* pattern(int transparentEvery) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPicW, kPicH, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      uint8_t* px = p + y * s->pitch + x * 4;
      const int i = y * kPicW + x;
      px[0] = static_cast<uint8_t>(x * 6 + y * 3);
      px[1] = static_cast<uint8_t>((x * x + y * 7) % 256);
      px[2] = static_cast<uint8_t>(255 - y * 8);
      px[3] = transparentEvery > 0 && i % transparentEvery == 0 ? 128 : 255;
    }
  return eng::Texture::createWithSurface(s, "pattern");
}

class WindowDrawingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    window = SDL_CreateWindow("drawing", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH, SDL_WINDOW_HIDDEN);
    if (window) device = eng::RenderDevice::createForWindow(window, true);
    SDL_RendererInfo info{};
    if (!device || SDL_GetRendererInfo(device->renderer(), &info) != 0 || std::string(info.name) != "opengl")
      GTEST_SKIP() << "no OpenGL window here (SDL's video driver: " << SDL_GetCurrentVideoDriver() << ")";
    opaque = pattern(0);
    translucent = pattern(7);
    backdrop = pattern(3);
  }
  void TearDown() override {
    opaque = translucent = backdrop = nullptr;
    device.reset();
    if (window) SDL_DestroyWindow(window);
    EngineTest::TearDown();
  }

  // A varied, partly transparent backdrop under everything drawn.
  void clearToBackdrop() {
    SDL_Renderer* r = device->renderer();
    SDL_SetRenderDrawColor(r, 30, 90, 150, 255);
    SDL_RenderClear(r);
    SDL_Texture* t = device->textureFor(backdrop.get());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_RenderCopy(r, t, nullptr, nullptr);
  }
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    EXPECT_EQ(SDL_RenderReadPixels(device->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4), 0);
    return px;
  }
  // Pixels drawn through the engine's path against those SDL draws blended
  // and filtered linearly, the way every picture was once drawn.
  void expectSamePixels(const std::function<void(eng::RenderContext&)>& draw,
                        const std::function<void(SDL_Renderer*)>& reference, const char* what) {
    clearToBackdrop();
    eng::RenderContext ctx(*device, {kW, kH});
    draw(ctx);
    const std::vector<uint8_t> got = pixels();
    clearToBackdrop();
    reference(device->renderer());
    const std::vector<uint8_t> want = pixels();
    size_t differ = 0;
    for (size_t i = 0; i < got.size(); ++i) differ += got[i] != want[i];
    EXPECT_EQ(differ, 0u) << what;
  }
  // The picture's SDL copy as every picture was drawn before: blended, linear.
  SDL_Texture* blendedLinear(eng::Texture* t, uint8_t alpha = 255) {
    SDL_Texture* copy = device->textureFor(t);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(copy, 255, 255, 255);
    SDL_SetTextureAlphaMod(copy, alpha);
    return copy;
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<eng::RenderDevice> device;
  eng::RefPtr<eng::Texture> opaque, translucent, backdrop;
};

// Design space runs bottom to top; SDL's rectangles top to bottom.
eng::Rect designRect(float x, float top, float w, float h) { return {x, kH - top - h, w, h}; }
const eng::Rect kWhole{0, 0, kPicW, kPicH};

TEST_F(WindowDrawingTest, OpaquePicturesAreDrawnUnblendedToTheSamePixels) {
  EXPECT_TRUE(opaque->opaque());
  EXPECT_FALSE(translucent->opaque());
  const eng::Affine id = eng::Affine::identity();
  // Rotated a quarter turn the picture is no rectangle copy: it goes as
  // triangles, its corners these.
  eng::Affine turn;
  turn.a = 0, turn.b = 1, turn.c = -1, turn.d = 0, turn.tx = 200, turn.ty = 40;
  auto turnedVertices = [&](SDL_Texture*, uint8_t alpha) {
    std::vector<SDL_Vertex> v;
    const float xs[4] = {0, kPicW, kPicW, 0}, ys[4] = {0, 0, kPicH, kPicH};
    for (int i = 0; i < 4; ++i) {
      eng::Vec2 p = turn.apply({xs[i], ys[i]});
      SDL_Vertex o{};
      o.position = {p.x, kH - p.y};
      o.color = {255, 255, 255, alpha};
      o.tex_coord = {xs[i] / kPicW, (kPicH - ys[i]) / kPicH};
      v.push_back(o);
    }
    return v;
  };
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  struct Case {
    const char* what;
    eng::Texture* picture;
    uint8_t alpha;
    bool turned;
  };
  const Case cases[] = {
      {"opaque, scaled", opaque.get(), 255, false},
      {"opaque, turned (triangles)", opaque.get(), 255, true},
      {"opaque, drawn half transparent", opaque.get(), 128, false},
      {"opaque, turned, half transparent", opaque.get(), 128, true},
      {"with transparent pixels, scaled", translucent.get(), 255, false},
      {"with transparent pixels, turned", translucent.get(), 255, true},
  };
  for (const Case& c : cases) {
    const eng::Color4B color{255, 255, 255, c.alpha};
    expectSamePixels(
        [&](eng::RenderContext& ctx) {
          if (c.turned)
            ctx.drawQuad(c.picture, turn, kWhole, kWhole, color);
          else
            ctx.drawQuad(c.picture, id, designRect(30, 20, 60, 45), kWhole, color);
        },
        [&](SDL_Renderer* r) {
          SDL_Texture* t = blendedLinear(c.picture, c.alpha);
          if (c.turned) {
            std::vector<SDL_Vertex> v = turnedVertices(t, c.alpha);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_RenderGeometry(r, t, v.data(), 4, kQuad, 6);
          } else {
            const SDL_FRect dst{30, 20, 60, 45};
            SDL_RenderCopyExF(r, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
          }
        },
        c.what);
  }
  // What lets the rasteriser skip the target's pixels.
  eng::RenderContext ctx(*device, {kW, kH});
  ctx.drawQuad(opaque.get(), id, designRect(30, 20, 60, 45), kWhole, {});
  SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
  SDL_GetTextureBlendMode(device->textureFor(opaque.get()), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
  ctx.drawQuad(translucent.get(), id, designRect(30, 20, 60, 45), kWhole, {});
  SDL_GetTextureBlendMode(device->textureFor(translucent.get()), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

// At its own size on whole pixels a picture shows its own pixels, whatever
// else the same picture is drawn at in the frame (its filter is the
// texture's, changed between queued draws).
TEST_F(WindowDrawingTest, PicturesAtTheirOwnSizeShowTheirOwnPixels) {
  const eng::Affine id = eng::Affine::identity();
  const eng::Color4B white{};
  auto frame = [&](eng::RenderContext& ctx) {
    ctx.drawQuad(opaque.get(), id, designRect(10, 10, kPicW, kPicH), kWhole, white);
    ctx.drawQuad(opaque.get(), id, designRect(70, 10, 60, 45), kWhole, white);
    ctx.drawQuad(translucent.get(), id, designRect(10, 100, kPicW, kPicH), kWhole, white);
    ctx.drawQuad(opaque.get(), id, designRect(150, 10, kPicW, kPicH), kWhole, white);
  };
  expectSamePixels(
      frame,
      [&](SDL_Renderer* r) {
        // Linear filtering at the texel centres, as it was.
        const SDL_FRect at[] = {{10, 10, kPicW, kPicH}, {70, 10, 60, 45}, {150, 10, kPicW, kPicH}};
        SDL_RenderCopyExF(r, blendedLinear(opaque.get()), nullptr, &at[0], 0, nullptr, SDL_FLIP_NONE);
        SDL_RenderCopyExF(r, blendedLinear(opaque.get()), nullptr, &at[1], 0, nullptr, SDL_FLIP_NONE);
        const SDL_FRect t{10, 100, kPicW, kPicH};
        SDL_RenderCopyExF(r, blendedLinear(translucent.get()), nullptr, &t, 0, nullptr, SDL_FLIP_NONE);
        SDL_RenderCopyExF(r, blendedLinear(opaque.get()), nullptr, &at[2], 0, nullptr, SDL_FLIP_NONE);
      },
      "own size, scaled, own size again");

  clearToBackdrop();
  eng::RenderContext ctx(*device, {kW, kH});
  frame(ctx);
  const std::vector<uint8_t> got = pixels();
  SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, kPicW, kPicH, 32, SDL_PIXELFORMAT_RGBA32);
  // The picture's pixels as decoded: a fresh one, since a drawn one lets them go.
  eng::RefPtr<eng::Texture> fresh = pattern(0);
  ASSERT_NE(fresh->surface(), nullptr);
  SDL_BlitSurface(fresh->surface(), nullptr, own, nullptr);
  int differ = 0;
  for (int left : {10, 150})
    for (int y = 0; y < kPicH; ++y)
      for (int x = 0; x < kPicW; ++x)
        differ += std::memcmp(&got[(static_cast<size_t>(10 + y) * kW + left + x) * 4],
                              static_cast<const uint8_t*>(own->pixels) + y * own->pitch + x * 4, 3) != 0;
  SDL_FreeSurface(own);
  EXPECT_EQ(differ, 0);
}

}  // namespace
