// Pictures cut short or damaged: the decoder refuses them at once instead of
// handing them to the PNG reader (which never returns on some of them), and
// the texture cache names the file.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "render/image_decoder.h"
#include "render/texture.h"
#include "tests/support/engine_fixture.h"

namespace {

// A paletted picture with a transparency chunk, the kind the PNG reader loops
// on when the file ends inside its chunks.
std::vector<unsigned char> sparkle() {
  auto bytes = eng::readFileBytes(testing_support::sourcePath("assets/particle_sparkle.png"));
  return bytes ? *bytes : std::vector<unsigned char>();
}

TEST(ImageDecoderTest, EveryCutOfAPngIsRefusedAndTheWholeOneDecodes) {
  const std::vector<unsigned char> png = sparkle();
  ASSERT_GT(png.size(), 100u);
  for (size_t cut = 0; cut < png.size(); ++cut) {
    std::string why;
    SDL_Surface* surface = eng::decodeImage(png.data(), cut, why);
    EXPECT_EQ(surface, nullptr) << cut;
    SDL_FreeSurface(surface);
    EXPECT_FALSE(why.empty()) << cut;
    if (cut >= 8) {  // shorter ones do not start like a PNG
      EXPECT_EQ(why, "the PNG is cut short") << cut;
    }
  }
  std::string why;
  SDL_Surface* whole = eng::decodeImage(png.data(), png.size(), why);
  ASSERT_NE(whole, nullptr) << why;
  EXPECT_EQ(whole->w, 32);
  EXPECT_EQ(whole->h, 32);
  SDL_FreeSurface(whole);
}

TEST(ImageDecoderTest, AChunkWhoseChecksumFailsIsRefused) {
  std::vector<unsigned char> png = sparkle();
  ASSERT_GT(png.size(), 100u);
  // Byte 40 lies in the second chunk (after the signature and the 25-byte header).
  for (size_t at : {size_t{20}, size_t{40}, png.size() - 20}) {
    std::vector<unsigned char> damaged = png;
    damaged[at] ^= 0x5a;
    std::string why;
    EXPECT_EQ(eng::decodeImage(damaged.data(), damaged.size(), why), nullptr) << at;
    EXPECT_EQ(why, "a PNG chunk is damaged") << at;
  }
}

TEST(ImageDecoderTest, OnlyPngAndJpegAreRead) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(picture, nullptr);
  auto encoded = [&](bool jpeg) {
    std::vector<unsigned char> bytes(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const int rc = jpeg ? IMG_SaveJPG_RW(picture, rw, 0, 90) : SDL_SaveBMP_RW(picture, rw, 0);
    bytes.resize(rc == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    return bytes;
  };
  const std::vector<unsigned char> jpeg = encoded(true), bmp = encoded(false);
  SDL_FreeSurface(picture);
  ASSERT_FALSE(jpeg.empty());
  ASSERT_FALSE(bmp.empty());
  std::string why;
  SDL_Surface* decoded = eng::decodeImage(jpeg.data(), jpeg.size(), why);
  ASSERT_NE(decoded, nullptr) << why;
  EXPECT_EQ(decoded->w, 8);
  SDL_FreeSurface(decoded);
  EXPECT_EQ(eng::decodeImage(bmp.data(), bmp.size(), why), nullptr);
  EXPECT_EQ(why, "not a PNG or JPEG picture");
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
  EXPECT_EQ(eng::decodeImage(reinterpret_cast<const unsigned char*>(svg.data()), svg.size(), why), nullptr);
}

// A PNG of w x h transparent pixels, whole (every row) or with a few bytes
// of data, for a header that claims more than the bytes hold.
std::vector<unsigned char> makePng(uint32_t w, uint32_t h, bool allRows) {
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto put32 = [&out](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
  };
  auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
    put32(static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
  };
  std::vector<unsigned char> header;
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<unsigned char>(v >> s));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", header);
  std::vector<unsigned char> raw(allRows ? (size_t{w} * 4 + 1) * h : 16, 0);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

// Pictures larger than the cap on a side are refused from their header: the
// decoder would allocate all of a 20000 x 20000 picture (1.6 GB) before
// finding its data short.
TEST(ImageDecoderTest, PicturesOverTheSideCapAreRefusedBeforeDecoding) {
  struct Case {
    uint32_t w, h;
    bool allRows;
    bool decodes;
  };
  const Case cases[] = {
      {4096, 2, true, true},  {2, 4096, true, true},        {4097, 2, true, false},
      {2, 4097, true, false}, {20000, 20000, false, false}, {0xffffffffu, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<unsigned char> png = makePng(c.w, c.h, c.allRows);
    std::string why;
    SDL_Surface* surface = eng::decodeImage(png.data(), png.size(), why);
    EXPECT_EQ(surface != nullptr, c.decodes) << why;
    if (!c.decodes) {
      EXPECT_EQ(why, std::to_string(c.w) + "x" + std::to_string(c.h) +
                         " is larger than the 4096 pixels a picture may be on each side");
    }
    SDL_FreeSurface(surface);
  }
  // A real JPEG over the cap, and the header of one far over it.
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 4097, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(wide, nullptr);
  std::vector<unsigned char> jpeg(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
  ASSERT_EQ(IMG_SaveJPG_RW(wide, rw, 0, 90), 0);
  jpeg.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(wide);
  const std::vector<unsigned char> header = {0xff, 0xd8, 0xff, 0xc0, 0,    17, 8, 0xfd, 0xe8, 0xfd, 0xe8, 3,
                                             1,    0x11, 0,    2,    0x11, 1,  3, 0x11, 1,    0xff, 0xd9};
  for (const auto& [bytes, size] :
       {std::pair{jpeg, std::string("4097x8")}, std::pair{header, std::string("65000x65000")}}) {
    std::string why;
    EXPECT_EQ(eng::decodeImage(bytes.data(), bytes.size(), why), nullptr);
    EXPECT_EQ(why, size + " is larger than the 4096 pixels a picture may be on each side");
  }
}

// Skeleton readers decode pictures while the main thread decodes its own. The
// two threads are ordered here only through SDL's own lock on the pixel
// formats its surfaces share, which ThreadSanitizer cannot see: this is for
// the ThreadSanitizer job, which reports a race when a shared record was
// first made on the reader.
TEST(ImageDecoderThreadTest, AReaderAndTheMainThreadDecodeSideBySide) {
  eng::initImageDecoding();  // as the readers' starter does
  const auto png = eng::readFileBytes(testing_support::fixturePath("skeleton/tiny.png"));
  ASSERT_TRUE(png);
  std::atomic<int> stage{0};  // relaxed: no ordering that would hide a race
  std::thread reader([&] {
    std::string theirWhy;
    SDL_Surface* theirs = eng::decodeImage(png->data(), png->size(), theirWhy);
    stage.store(1, std::memory_order_relaxed);
    while (stage.load(std::memory_order_relaxed) != 2) std::this_thread::yield();
    SDL_FreeSurface(theirs);
  });
  while (stage.load(std::memory_order_relaxed) != 1) std::this_thread::yield();
  std::string myWhy;
  SDL_Surface* mine = eng::decodeImage(png->data(), png->size(), myWhy);
  const Uint32 format = mine ? mine->format->format : 0;
  stage.store(2, std::memory_order_relaxed);
  reader.join();
  EXPECT_EQ(format, SDL_PIXELFORMAT_RGBA32);
  SDL_FreeSurface(mine);
}

class TextureFaultTest : public testing_support::EngineTest {};

TEST_F(TextureFaultTest, APictureCutShortGivesNoTextureAndALogLineNamingIt) {
  const std::vector<unsigned char> png = sparkle();
  std::ofstream(dir.file("cut.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size() / 2));
  testing_support::TraceCapture trace;
  EXPECT_EQ(eng::TextureCache::instance().load("cut.png"), nullptr);
  const auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["text"], "texture: cannot load \"cut.png\": the PNG is cut short");
}

TEST_F(TextureFaultTest, APictureOverTheSideCapGivesOneLine) {
  const std::vector<unsigned char> png = makePng(16384, 16384, false);
  std::ofstream(dir.file("huge.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  testing_support::TraceCapture trace;
  EXPECT_EQ(eng::TextureCache::instance().load("huge.png"), nullptr);
  const auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(
      logs[0]["text"],
      "texture: cannot load \"huge.png\": 16384x16384 is larger than the 4096 pixels a picture may be on each side");
}

}  // namespace
