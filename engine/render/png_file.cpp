#include "render/png_file.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "base/workers.h"

namespace eng {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Appends length, type, data and checksum. The checksum runs over type and data as they now lie in
// out, so start is taken after the length.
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

// A band of rows deflated on its own: a raw deflate stream with no header,
// ended by a sync flush (byte-aligned, not final) unless it is the last band,
// which ends the stream. Bands share no history, so their outputs laid end to
// end are one valid deflate stream; `adler` is the band's filtered bytes'
// checksum, combined with the others' for the zlib trailer.
struct Band {
  int y0 = 0, rows = 0;
  bool last = false;
  // Left uninitialised: only what deflate writes is ever touched.
  std::unique_ptr<uint8_t[]> packed;
  size_t packedSize = 0;
  uLong adler = 0;
  size_t length = 0;  // filtered bytes
  bool ok = false;
};

// 8 KiB of history (two rows of a 1024-pixel picture) and an 8192-entry
// hash: 64 KiB of deflate state a band, against 256 KiB with zlib's usual
// 32 KiB window and memory level 8.
constexpr int kWindowBits = 13;
constexpr int kMemLevel = 6;

void deflateBand(const SDL_Surface* rgba, Band& band) {
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  z_stream z{};
  // Raw deflate (negative window bits), level 1, a small window and hash:
  // each band's state stays small, though every band has one at once.
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.adler = adler32(0L, Z_NULL, 0);
  band.length = (rowBytes + 1) * static_cast<size_t>(band.rows);
  const size_t room = deflateBound(&z, static_cast<uLong>(band.length)) + 16;
  band.packed.reset(new uint8_t[room]);
  z.next_out = band.packed.get();
  z.avail_out = static_cast<uInt>(room);
  constexpr int kBlockRows = 8;
  std::vector<uint8_t> rows((rowBytes + 1) * kBlockRows);
  bool ok = true;
  for (int r0 = 0; r0 < band.rows && ok; r0 += kBlockRows) {
    const int n = std::min(kBlockRows, band.rows - r0);
    // The "sub" filter: every byte minus the byte of the pixel to its left.
    for (int r = 0; r < n; ++r) {
      const uint8_t* __restrict src =
          static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(band.y0 + r0 + r) * rgba->pitch;
      uint8_t* __restrict dst = rows.data() + static_cast<size_t>(r) * (rowBytes + 1);
      dst[0] = 1;
      std::memcpy(dst + 1, src, 4);
      for (size_t i = 4; i < rowBytes; ++i) dst[1 + i] = static_cast<uint8_t>(src[i] - src[i - 4]);
    }
    const size_t size = (rowBytes + 1) * static_cast<size_t>(n);
    band.adler = adler32(band.adler, rows.data(), static_cast<uInt>(size));
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(size);
    const bool end = r0 + n >= band.rows;
    const int flush = !end ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
    const int rc = deflate(&z, flush);
    // The output buffer holds the bound of the whole band: one call takes
    // each block whole.
    ok = rc != Z_STREAM_ERROR && z.avail_in == 0 && (flush != Z_FINISH || rc == Z_STREAM_END) &&
         (flush != Z_SYNC_FLUSH || z.avail_out > 0);
  }
  band.packedSize = room - z.avail_out;
  deflateEnd(&z);
  band.ok = ok;
}

// Bands of at least this many rows, on up to this many threads (the caller's
// among them).
constexpr int kMinBandRows = 64;
constexpr unsigned kMaxBands = 8;

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string& error, unsigned bands) {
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

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }

  const unsigned wanted = bands ? std::min(bands, static_cast<unsigned>(h))
                                : std::min({kMaxBands, std::max(1u, workerThreadCount()),
                                            static_cast<unsigned>(std::max(1, h / kMinBandRows))});
  std::vector<Band> band(wanted);
  for (unsigned i = 0; i < wanted; ++i) {
    band[i].y0 = static_cast<int>(static_cast<long>(h) * i / wanted);
    band[i].rows = static_cast<int>(static_cast<long>(h) * (i + 1) / wanted) - band[i].y0;
    band[i].last = i + 1 == wanted;
  }
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < band.size(); ++i) {
    try {
      helpers.emplace_back(deflateBand, rgba, std::ref(band[i]));
    } catch (const std::system_error&) {
      break;  // the bands no thread took are deflated here
    }
  }
  deflateBand(rgba, band[0]);
  for (size_t i = helpers.size() + 1; i < band.size(); ++i) deflateBand(rgba, band[i]);
  for (std::thread& t : helpers) t.join();
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);

  bool ok = true;
  uLong adler = adler32(0L, Z_NULL, 0);
  for (const Band& b : band) {
    ok = ok && b.ok;
    adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.length));
  }

  std::vector<uint8_t> out;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  putChunk(out, "IHDR", header.data(), header.size());
  auto flushOut = [&] {
    ok = ok && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    out.clear();
  };
  flushOut();
  // The zlib stream: its header (deflate, the window's size, fastest level,
  // its check bits), the bands' data, one IDAT chunk each, and the checksum
  // of the whole.
  const uint8_t cmf = static_cast<uint8_t>((kWindowBits - 8) << 4 | 8);
  const uint8_t kZlibHeader[2] = {cmf, static_cast<uint8_t>((31 - cmf * 256 % 31) % 31)};
  uint8_t trailer[4] = {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16),
                        static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)};
  for (size_t i = 0; i < band.size() && ok; ++i) {
    const bool first = i == 0, last = i + 1 == band.size();
    const Band& b = band[i];
    const size_t size = b.packedSize + (first ? 2 : 0) + (last ? 4 : 0);
    std::vector<uint8_t> head;
    put32(head, static_cast<uint32_t>(size));
    head.insert(head.end(), {'I', 'D', 'A', 'T'});
    if (first) head.insert(head.end(), kZlibHeader, kZlibHeader + 2);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, head.data() + 4, static_cast<uInt>(head.size() - 4));
    crc = crc32(crc, b.packed.get(), static_cast<uInt>(b.packedSize));
    std::vector<uint8_t> tail;
    if (last) {
      tail.insert(tail.end(), trailer, trailer + 4);
      crc = crc32(crc, trailer, 4);
    }
    put32(tail, static_cast<uint32_t>(crc));
    ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
         std::fwrite(b.packed.get(), 1, b.packedSize, f) == b.packedSize &&
         std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
    band[i].packed.reset();
  }
  if (ok) {
    putChunk(out, "IEND", nullptr, 0);
    flushOut();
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
