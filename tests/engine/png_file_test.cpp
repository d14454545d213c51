// Pictures written as PNG files read back with the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "render/png_file.h"
#include "tests/support/test_support.h"

namespace {

// The seed makes the picture the same on each run. The caller owns the surface and frees it with
// SDL_FreeSurface.
SDL_Surface* noisePicture(int w, int h, SDL_PixelFormatEnum format, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    // Rows are found through pitch, which may be larger than w * 4. Stretches of 64 bytes, or 16
    // pixels, alternate: at width 33 a row is 16 pixels of its row number, 16 of noise and one
    // more of the row number. Widths up to 16 hold no noise.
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
    // The cases share one name, so from the second on writePng must replace an existing file.
    const std::string path = dir.file("p.png");
    std::string error;
    ASSERT_TRUE(eng::writePng(picture, path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Both sides go to one byte order first, since the ARGB8888 picture and whatever format
    // IMG_Load picks could differ in bytes while showing the same colours.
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

int differingBytes(SDL_Surface* picture, SDL_Surface* loaded) {
  SDL_Surface* a = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  int differing = a->w == b->w && a->h == b->h ? 0 : -1;
  for (int y = 0; differing >= 0 && y < a->h; ++y) {
    const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
    const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; ++x) differing += ra[x] != rb[x];
  }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return differing;
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Checks the file's structure the way a strict reader does: every chunk's
// CRC, and the IDAT chunks together one zlib stream, its checksum right, that
// inflates to exactly one filter byte and the pixels of each row. Returns how
// many IDAT chunks it found (0 on any fault, with the fault reported).
int checkZlibStream(const std::string& path, int w, int h) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> stream;
  int idat = 0;
  size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = get32(file, at);
    if (at + 12 + length > file.size()) break;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), file.data() + at + 4, length + 4);
    EXPECT_EQ(crc, get32(file, at + 8 + length)) << "chunk at " << at;
    if (std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8) == "IDAT") {
      stream.insert(stream.end(), file.begin() + static_cast<long>(at) + 8,
                    file.begin() + static_cast<long>(at + 8 + length));
      ++idat;
    }
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size());
  // One byte more than the rows need: a stream that went on would fill it.
  const uLong expected = static_cast<uLong>(h) * (static_cast<uLong>(w) * 4 + 1);
  std::vector<uint8_t> rows(expected + 1);
  uLongf size = static_cast<uLongf>(rows.size());
  const int rc = uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
  EXPECT_EQ(rc, Z_OK);
  EXPECT_EQ(size, expected);
  return rc == Z_OK && size == expected ? idat : 0;
}

// Bands of rows deflated apart still make one stream a reader inflates to the
// same pixels: band counts that divide the rows and that do not, bands of a
// single row, and more bands asked for than there are rows.
TEST(PngFileTest, PicturesWrittenInBandsReadBackPixelForPixel) {
  testing_support::TempDir dir;
  struct Case {
    int w, h;
    unsigned bands;
  };
  for (const Case& c : {Case{1024, 768, 1}, Case{1024, 768, 3}, Case{1024, 768, 8}, Case{257, 130, 2},
                        Case{257, 130, 7}, Case{5, 4, 4}, Case{5, 3, 8}, Case{640, 2000, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.bands) + " bands");
    SDL_Surface* picture = noisePicture(c.w, c.h, SDL_PIXELFORMAT_RGBA32, static_cast<uint32_t>(c.h * 7 + c.bands));
    const std::string path = dir.file("p.png");
    std::string error;
    ASSERT_TRUE(eng::writePng(picture, path, error, c.bands)) << error;
    const int chunks = checkZlibStream(path, c.w, c.h);
    if (c.bands) {
      EXPECT_EQ(chunks, static_cast<int>(std::min<unsigned>(c.bands, static_cast<unsigned>(c.h))));
    } else {
      EXPECT_GT(chunks, 0);
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(differingBytes(picture, loaded), 0);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(loaded);
  }
}

// The folder "missing" is not created beforehand, so writePng must report the failure instead of
// making the folder.
TEST(PngFileTest, AFolderThatDoesNotExistGivesTheReason) {
  testing_support::TempDir dir;
  SDL_Surface* picture = noisePicture(4, 4, SDL_PIXELFORMAT_RGBA32, 1);
  std::string error;
  EXPECT_FALSE(eng::writePng(picture, dir.file("missing/p.png"), error));
  EXPECT_FALSE(error.empty());
  SDL_FreeSurface(picture);
}

}  // namespace
