#include "render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "base/files.h"

namespace eng {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Empty when the PNG's chunks are whole up to its end chunk, else what is wrong.
std::string checkPngChunks(const unsigned char* data, std::size_t size) {
  std::size_t at = sizeof kPngSignature;
  for (;;) {
    if (size - at < 12) return "the PNG is cut short";
    const uint32_t length = bigEndian32(data + at);
    if (length > 0x7fffffffu || length > size - at - 12) return "the PNG is cut short";
    const unsigned char* type = data + at + 4;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
    if (crc != bigEndian32(type + 4 + length)) return "a PNG chunk is damaged";
    if (std::memcmp(type, "IEND", 4) == 0) return "";
    at += 12 + length;
  }
}

}  // namespace

SDL_Surface* decodeImage(const unsigned char* data, std::size_t size, std::string& why) {
  auto fail = [&](std::string reason) -> SDL_Surface* {
    why = std::move(reason);
    return nullptr;
  };
  if (!data || size == 0) return fail("no bytes");
  if (size > static_cast<std::size_t>(INT_MAX)) return fail("too large");
  const bool png = size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
  const bool jpeg = size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
  if (!png && !jpeg) return fail("not a PNG or JPEG picture");
  if (png) {
    if (std::string damage = checkPngChunks(data, size); !damage.empty()) return fail(damage);
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return fail(SDL_GetError());
  SDL_Surface* surface = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return fail(IMG_GetError());
  return surface;
}

SDL_Surface* decodeImageFile(const std::string& path, std::string& why) {
  const auto bytes = readFileBytes(path);
  if (!bytes) {
    why = "cannot be read";
    return nullptr;
  }
  return decodeImage(bytes->data(), bytes->size(), why);
}

void initImageDecoding() {
  static const bool ready = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // SDL keeps one pixel-format record per format, shared by every surface
    // of it and guarded by a lock of its own that ThreadSanitizer cannot see.
    // Made here and held for the process's life, the records of the formats
    // the decoders give are never first written on a reader thread.
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24}) SDL_AllocFormat(format);
    return true;
  }();
  (void)ready;
}

}  // namespace eng
