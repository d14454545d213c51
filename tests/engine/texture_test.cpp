// New pixels for a texture (a video's frames) reach what the renderer draws,
// in place at the same size and through a new copy at another.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/log.h"
#include "render/texture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

class TextureTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    EngineTest::TearDown();
  }

  static std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
  }
  // The target's top-left pixel after drawing the texture over all of it.
  SDL_Color draw(eng::Texture& texture) {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture.forRenderer(renderer), nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const uint8_t* p = static_cast<const uint8_t*>(target->pixels);
    return {p[0], p[1], p[2], p[3]};
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureTest, NewPixelsReachTheRendererInPlaceAtTheSameSizeAndAnewAtAnother) {
  SDL_Surface* first = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  eng::RefPtr<eng::Texture> texture = eng::Texture::createWithSurface(first, "frame");
  texture->updatePixels(solid(4, 4, 200, 0, 0).data(), 4, 4);
  EXPECT_EQ(draw(*texture).r, 200);
  SDL_Texture* copy = texture->forRenderer(renderer);

  texture->updatePixels(solid(4, 4, 0, 0, 180).data(), 4, 4);
  EXPECT_EQ(texture->forRenderer(renderer), copy) << "the same copy, updated";
  SDL_Color c = draw(*texture);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.b, 180);

  texture->updatePixels(solid(6, 2, 0, 90, 0).data(), 6, 2);
  EXPECT_EQ(texture->width(), 6);
  EXPECT_EQ(texture->height(), 2);
  c = draw(*texture);
  EXPECT_EQ(c.g, 90);
  EXPECT_EQ(c.b, 0);
}

// A picture read from a file keeps one copy: once a renderer has it the
// surface goes, and another renderer gets the file decoded again. A picture
// made in memory has nothing to read again and keeps its surface.
TEST_F(TextureTest, APictureFromAFileKeepsOnlyTheRenderersCopy) {
  testing_support::writeSolidPng(dir.file("red.png"), 4, 4, 230, 0, 0);
  eng::Texture* file = eng::TextureCache::instance().load("red.png");
  ASSERT_NE(file, nullptr);
  EXPECT_NE(file->surface(), nullptr);
  EXPECT_EQ(file->residentBytes(), file->byteSize());
  EXPECT_EQ(draw(*file).r, 230);
  EXPECT_EQ(file->surface(), nullptr);
  EXPECT_EQ(file->residentBytes(), file->byteSize());
  EXPECT_EQ(file->width(), 4);
  EXPECT_EQ(draw(*file).r, 230) << "drawn again from the renderer's copy";

  SDL_Surface* otherTarget = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* other = SDL_CreateSoftwareRenderer(otherTarget);
  ASSERT_NE(other, nullptr);
  SDL_RenderCopy(other, file->forRenderer(other), nullptr, nullptr);
  EXPECT_EQ(static_cast<const uint8_t*>(otherTarget->pixels)[0], 230);
  EXPECT_EQ(file->surface(), nullptr);
  EXPECT_EQ(file->residentBytes(), 2 * file->byteSize());
  EXPECT_EQ(eng::TextureCache::instance().residentBytes(), 2 * file->byteSize());
  file->forgetRenderer(other);
  SDL_DestroyRenderer(other);
  SDL_FreeSurface(otherTarget);

  eng::RefPtr<eng::Texture> memory =
      eng::Texture::createWithSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  memory->updatePixels(solid(4, 4, 0, 120, 0).data(), 4, 4);
  EXPECT_EQ(draw(*memory).g, 120);
  EXPECT_NE(memory->surface(), nullptr);
  EXPECT_EQ(memory->residentBytes(), 2 * memory->byteSize());
  eng::TextureCache::instance().removeAll();
}

// Whether every pixel is opaque is known from the pixels, decoded or new.
TEST_F(TextureTest, AnOpaquePictureIsOneWithoutATransparentPixel) {
  testing_support::writeSolidPng(dir.file("solid.png"), 4, 4, 230, 0, 0);
  eng::Texture* file = eng::TextureCache::instance().load("solid.png");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->opaque());
  draw(*file);
  EXPECT_TRUE(file->opaque()) << "still known once its pixels have gone to the renderer";

  std::vector<uint8_t> px = solid(4, 4, 0, 0, 200);
  eng::RefPtr<eng::Texture> frame =
      eng::Texture::createWithSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  EXPECT_FALSE(frame->opaque()) << "a new surface is transparent";
  frame->updatePixels(px.data(), 4, 4);
  EXPECT_TRUE(frame->opaque());
  px[4 * 15 + 3] = 254;  // the last pixel
  frame->updatePixels(px.data(), 4, 4);
  EXPECT_FALSE(frame->opaque());
  frame->updatePixels(px.data(), 2, 2);
  EXPECT_TRUE(frame->opaque()) << "another size: the first four pixels";
  eng::TextureCache::instance().removeAll();
}

// Pictures decoded ahead on workers are taken where they are loaded: the
// same pixels, and the same trace events and log lines at the same points
// as loads without the prefetch, a missing file included.
TEST_F(TextureTest, PrefetchedPicturesLoadAsPlainLoadsDo) {
  testing_support::writeSolidPng(dir.file("a.png"), 4, 4, 10, 0, 0);
  testing_support::writeSolidPng(dir.file("b.png"), 8, 2, 0, 20, 0);
  testing_support::writeSolidPng(dir.file("unused.png"), 2, 2, 0, 0, 30);
  eng::setLogToStderr(false);
  eng::TextureCache& cache = eng::TextureCache::instance();
  auto loads = [&](bool prefetch) {
    cache.removeAll();
    testing_support::TraceCapture trace;
    if (prefetch) cache.prefetch({"b.png", "missing.png", "a.png", "unused.png", "a.png"});
    std::vector<std::string> seen;
    for (const char* name : {"a.png", "missing.png", "b.png", "a.png"}) {
      eng::Texture* t = cache.load(name);
      seen.push_back(t ? std::to_string(t->width()) + "x" + std::to_string(t->height()) + " " +
                             std::to_string(draw(*t).r + draw(*t).g)
                       : "none");
    }
    for (const auto& e : trace.events()) seen.push_back(e.dump());
    seen.push_back(std::to_string(cache.count()));
    return seen;
  };
  const std::vector<std::string> plain = loads(false);
  EXPECT_EQ(loads(true), plain);
  EXPECT_EQ(plain.size(), 4u + 3u + 1u) << "two texture events and a log line";
  cache.prefetch({"unused.png"});
  cache.removeAll();  // an untaken decode is dropped
  EXPECT_EQ(cache.count(), 0u);
  eng::setLogToStderr(true);
}

}  // namespace
