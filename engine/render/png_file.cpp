#include "render/png_file.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  put32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
  put32(out, static_cast<uint32_t>(crc));
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    error = "no picture";
    return false;
  }
  std::unique_ptr<SDL_Surface, SurfaceFree> converted;
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) {
      error = SDL_GetError();
      return false;
    }
    rgba = converted.get();
  }
  const int w = rgba->w, h = rgba->h;
  const size_t rowBytes = static_cast<size_t>(w) * 4;

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> out;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  putChunk(out, "IHDR", header.data(), header.size());

  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
    std::fclose(f);
    error = "deflate failed";
    return false;
  }
  // Rows go through in blocks, each IDAT chunk holds what one buffer took.
  constexpr size_t kChunk = 256 * 1024;
  std::vector<uint8_t> packed(kChunk);
  std::vector<uint8_t> rows;
  bool ok = true;
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  // Writes what the buffer holds as one IDAT chunk and empties it.
  auto emit = [&] {
    const size_t n = packed.size() - z.avail_out;
    if (n) putChunk(out, "IDAT", packed.data(), n);
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    out.clear();
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    return written;
  };
  auto pump = [&](int flush) {
    for (;;) {
      const int rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) return false;
      if (z.avail_out == 0) {
        if (!emit()) return false;
      } else if (flush == Z_FINISH) {
        if (rc == Z_STREAM_END) return emit();
      } else if (z.avail_in == 0) {
        return true;
      }
    }
  };
  constexpr int kBlockRows = 32;
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  for (int y0 = 0; y0 < h && ok; y0 += kBlockRows) {
    const int n = std::min(kBlockRows, h - y0);
    rows.resize((rowBytes + 1) * static_cast<size_t>(n));
    // The "sub" filter: every byte minus the byte of the pixel to its left.
    for (int r = 0; r < n; ++r) {
      const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y0 + r) * rgba->pitch;
      uint8_t* dst = rows.data() + static_cast<size_t>(r) * (rowBytes + 1);
      dst[0] = 1;
      std::memcpy(dst + 1, src, 4);
      for (size_t i = 4; i < rowBytes; ++i) dst[1 + i] = static_cast<uint8_t>(src[i] - src[i - 4]);
    }
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    ok = pump(Z_NO_FLUSH);
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  if (ok) ok = pump(Z_FINISH);
  deflateEnd(&z);
  if (ok) {
    putChunk(out, "IEND", nullptr, 0);
    ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  }
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    error = "write failed";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
