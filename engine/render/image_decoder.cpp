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
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// Empty when the PNG's chunks are whole up to its end chunk, else what is wrong.
std::string checkPngChunks(const unsigned char* data, std::size_t size) {
  std::size_t at = sizeof kPngSignature;
  for (;;) {
    // Length, type and checksum take 12 bytes. The subtraction cannot wrap, because the caller has
    // matched the 8-byte signature and each step stays within size.
    if (size - at < 12) return "the PNG is cut short";
    const uint32_t length = bigEndian32(data + at);
    if (length > 0x7fffffffu || length > size - at - 12) return "the PNG is cut short";
    const unsigned char* type = data + at + 4;
    // The checksum covers type and data but not the length field, hence length + 4.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
    if (crc != bigEndian32(type + 4 + length)) return "a PNG chunk is damaged";
    if (std::memcmp(type, "IEND", 4) == 0) return "";
    // A 13-byte first chunk moves at from 8 to 33.
    at += 12 + length;
  }
}

// The picture's size from its header, before anything is decoded; false when
// the header does not say.
bool pngSize(const unsigned char* data, std::size_t size, uint32_t& w, uint32_t& h) {
  if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  w = bigEndian32(data + 16);
  h = bigEndian32(data + 20);
  return true;
}

bool jpegSize(const unsigned char* data, std::size_t size, uint32_t& w, uint32_t& h) {
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xff) return false;
    const unsigned char marker = data[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xda || marker == 0xd9) return false;  // the scan starts before any frame header
    const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (length < 7 || at + 9 > size) return false;
      h = static_cast<uint32_t>(data[at + 5]) << 8 | data[at + 6];
      w = static_cast<uint32_t>(data[at + 7]) << 8 | data[at + 8];
      return true;
    }
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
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
  uint32_t width = 0, height = 0;
  // The decoders allocate the whole picture before they read its pixels.
  if (!(png ? pngSize(data, size, width, height) : jpegSize(data, size, width, height))) {
    return fail("the picture's header gives no size");
  }
  if (width > static_cast<uint32_t>(kMaxPictureSide) || height > static_cast<uint32_t>(kMaxPictureSide)) {
    return fail(std::to_string(width) + "x" + std::to_string(height) + " is larger than the " +
                std::to_string(kMaxPictureSide) + " pixels a picture may be on each side");
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return fail(SDL_GetError());
  SDL_Surface* surface = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return fail(IMG_GetError());
  return surface;
}

SDL_Surface* decodeImageFile(const std::string& path, std::string& why) {
  const auto bytes = readFileBytes(path, FileKind::Asset, &why);
  if (!bytes) return nullptr;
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
