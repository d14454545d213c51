#include "render/render_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/log.h"
#include "render/render_context.h"
#include "render/texture.h"

namespace eng {

namespace {
// A function-local static exists from its first use, whatever the order of static initialisation.
// The pointers are not owned: a device enters once it is fully made and leaves in its destructor.
std::vector<RenderDevice*>& liveDevices() {
  static std::vector<RenderDevice*> devices;
  return devices;
}
}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::createSoftware(int width, int height) {
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // On an early return the unique_ptr runs the destructor, which frees whatever was made so far
  // and finds nothing to erase in the live list.
  if (!device->surface_) {
    logf("render: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  // The renderer draws straight into the surface's pixels, so the surface has to outlive it.
  device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
  if (!device->renderer_) {
    logf("render: software renderer failed: %s", SDL_GetError());
    return nullptr;
  }
  liveDevices().push_back(device.get());
  return device;
}

// The window is borrowed: the destructor destroys the renderer but leaves the window to its owner.
std::unique_ptr<RenderDevice> RenderDevice::createForWindow(SDL_Window* window, bool accelerated) {
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->window_ = window;
  Uint32 flags = accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE;
  device->renderer_ = SDL_CreateRenderer(window, -1, flags);
  // When the first choice fails, the software renderer is tried before giving up.
  if (!device->renderer_) device->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!device->renderer_) {
    logf("render: no renderer for the window: %s", SDL_GetError());
    return nullptr;
  }
  liveDevices().push_back(device.get());
  return device;
}

RenderDevice::~RenderDevice() {
  std::erase(liveDevices(), this);
  for (Texture* t : served_) t->forgetRenderer(renderer_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (scratch_) SDL_FreeSurface(scratch_);
}

int RenderDevice::width() const {
  if (surface_) return surface_->w;
  int w = 0, h = 0;
  // The output size is in pixels, which on a high-density display can differ from the window's
  // size.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderDevice::height() const {
  if (surface_) return surface_->h;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderDevice::clear(Color4B c) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void RenderDevice::present() { SDL_RenderPresent(renderer_); }

SDL_Texture* RenderDevice::textureFor(Texture* texture) {
  if (!texture) return nullptr;
  // The set holds a picture once however often it is drawn, and the destructor walks it to reach
  // each picture still alive.
  served_.insert(texture);
  return texture->forRenderer(renderer_);
}

SDL_Texture* RenderDevice::createCopy(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_RendererInfo info;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && SDL_GetRendererInfo(renderer, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE)) {
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (copy && SDL_UpdateTexture(copy, nullptr, surface->pixels, surface->pitch) == 0) return copy;
    if (copy) SDL_DestroyTexture(copy);
  }
  return SDL_CreateTextureFromSurface(renderer, surface);
}

namespace {

// floor(x / 255) for x up to 65534, and the same in each 16-bit lane of a
// word of four.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
inline uint64_t div255Lanes(uint64_t x) { return ((x + 0x0001000100010001ull + ((x >> 8) & kLanes)) >> 8) & kLanes; }
inline uint64_t toLanes(const uint8_t* p) {
  return p[0] | uint64_t{p[1]} << 16 | uint64_t{p[2]} << 32 | uint64_t{p[3]} << 48;
}

// One row of SDL's generic blitter for RGBA pixels: the source modulated,
// its colour multiplied by its alpha, then blended over the target (or added
// to it, the target's alpha kept), each step rounded down as SDL rounds it;
// the four channels go at once, a 16-bit lane each. A source pixel left
// transparent changes nothing either way.
void blendPixels(const uint8_t* __restrict s, uint8_t* __restrict d, int n, const SDL_Color& m, bool additive) {
  const bool tinted = m.r != 255 || m.g != 255 || m.b != 255;
  for (int i = 0; i < n; ++i, s += 4, d += 4) {
    const uint32_t a = div255(s[3] * uint32_t{m.a});
    if (a == 0) continue;
    // The colour with 255 in the alpha lane, which the product below turns
    // into the alpha itself.
    uint64_t c = tinted ? div255(s[0] * uint32_t{m.r}) | uint64_t{div255(s[1] * uint32_t{m.g})} << 16 |
                              uint64_t{div255(s[2] * uint32_t{m.b})} << 32
                        : toLanes(s) & 0x0000FFFFFFFFFFFFull;
    c = div255Lanes((c | 0x00FF000000000000ull) * a);
    const uint64_t t = toLanes(d);
    uint64_t out;
    if (additive) {
      out = (c & 0x0000FFFFFFFFFFFFull) + t;
      const uint64_t over = (out >> 8) & 0x0001000100010001ull;
      out = (out | over * 0xFF) & kLanes;
    } else {
      out = c + div255Lanes(t * (255 - a));
    }
    d[0] = static_cast<uint8_t>(out);
    d[1] = static_cast<uint8_t>(out >> 16);
    d[2] = static_cast<uint8_t>(out >> 32);
    d[3] = static_cast<uint8_t>(out >> 48);
  }
}

#ifdef __SSE2__
// The same, four pixels at a time in SSE2's 16-bit lanes (each product stays
// below 65535, so the lanes never carry).
__m128i div255Epi16(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
__m128i alphaLanes(__m128i px) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF); }
inline __attribute__((always_inline)) __m128i blendTwo(__m128i s, __m128i t, __m128i mod, __m128i modA, bool tinted,
                                                       bool additive) {
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i a = div255Epi16(_mm_mullo_epi16(alphaLanes(s), modA));
  __m128i c = tinted ? div255Epi16(_mm_mullo_epi16(s, mod)) : s;
  c = _mm_or_si128(_mm_andnot_si128(alphaLane, c), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
  c = div255Epi16(_mm_mullo_epi16(c, a));
  if (additive) {
    const __m128i sum = _mm_min_epi16(_mm_add_epi16(_mm_andnot_si128(alphaLane, c), t), _mm_set1_epi16(255));
    return _mm_or_si128(_mm_andnot_si128(alphaLane, sum), _mm_and_si128(alphaLane, t));
  }
  return _mm_add_epi16(c, div255Epi16(_mm_mullo_epi16(t, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}
#endif

void blendRow(const uint8_t* __restrict s, uint8_t* __restrict d, int n, const SDL_Color& m, bool additive) {
  int i = 0;
#ifdef __SSE2__
  const bool tinted = m.r != 255 || m.g != 255 || m.b != 255;
  const __m128i mod = _mm_set_epi16(255, m.b, m.g, m.r, 255, m.b, m.g, m.r);
  const __m128i modA = _mm_set1_epi16(m.a);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
    const __m128i tp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
    const __m128i lo = blendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(tp, zero), mod, modA, tinted, additive);
    const __m128i hi = blendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(tp, zero), mod, modA, tinted, additive);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(lo, hi));
  }
#endif
  blendPixels(s + i * 4, d + i * 4, n - i, m, additive);
}

// Where SDL's linear stretch samples along one axis: for each target pixel
// the two source pixels it falls between and the second one's weight in
// 128ths, found in 16.16 fixed point from the first target pixel's centre;
// target pixels before the first source centre or past the last one take
// the edge pixel.
struct Sample {
  int first, second;
  int32_t weights;  // (128 - w) in the low 16 bits, w in the high
};

void stretchAxis(int from, int to, std::vector<Sample>& out) {
  const int step = static_cast<int>((static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(to));
  const int64_t start = ((int64_t{step} * 32768 + 32768) >> 16) - 32768;
  int before = 0, after = 0;
  int64_t fp = start;
  for (int i = 0; i < to; ++i, fp += step) {
    if (fp < 0)
      ++before;
    else if (static_cast<int>(static_cast<uint32_t>(fp) >> 16) > from - 2)
      ++after;
  }
  out.resize(static_cast<size_t>(to));
  fp = start;
  for (int i = 0; i < to; ++i, fp += step) {
    Sample& s = out[static_cast<size_t>(i)];
    if (i < before || i > to - 1 - after) {
      s.first = s.second = i < before ? 0 : from - 1;
      s.weights = 128;
    } else {
      s.first = static_cast<int>(static_cast<uint32_t>(fp) >> 16);
      s.second = s.first + 1;
      const int w = static_cast<int>(static_cast<uint32_t>(fp >> 9) & 127);
      s.weights = (w << 16) | (128 - w);
    }
  }
}

// SDL's linear stretch of a w x h RGBA picture to tw x th, made a part at a
// time: each source row pair mixed first (kept to 16 bits, in 128ths), then
// each pair of columns, rounded down once at the end.
class LinearStretch {
 public:
  LinearStretch(int w, int h, int tw, int th) : w_(w), mixed_(static_cast<size_t>(w) * 4 + 8) {
    stretchAxis(w, tw, cols_);
    stretchAxis(h, th, rows_);
  }
  // Makes `part` of the stretched picture into `out`.
  void make(const uint8_t* src, int pitch, const SDL_Rect& part, uint8_t* out, int outPitch);

 private:
  int w_;
  std::vector<Sample> cols_, rows_;
  std::vector<uint16_t> mixed_;
};

void LinearStretch::make(const uint8_t* src, int pitch, const SDL_Rect& part, uint8_t* out, int outPitch) {
  const int n = w_ * 4;
  uint16_t* mixed = mixed_.data();
  const std::vector<Sample>& cols = cols_;
  const std::vector<Sample>& rows = rows_;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Sample& r = rows[static_cast<size_t>(y)];
    const uint8_t* s0 = src + static_cast<size_t>(r.first) * pitch;
    const uint8_t* s1 = src + static_cast<size_t>(r.second) * pitch;
    const uint16_t w0 = static_cast<uint16_t>(r.weights & 0xFFFF), w1 = static_cast<uint16_t>(r.weights >> 16);
    int c = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), k0 = _mm_set1_epi16(static_cast<short>(w0)),
                  k1 = _mm_set1_epi16(static_cast<short>(w1));
    for (; c + 16 <= n; c += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s0 + c));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + c));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + c),
                       _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), k0),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), k1)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + c + 8),
                       _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), k0),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), k1)));
    }
#endif
    for (; c < n; ++c) mixed[c] = static_cast<uint16_t>(s0[c] * w0 + s1[c] * w1);
    uint8_t* o = out + static_cast<size_t>(y - part.y) * outPitch;
    // A column's two source pixels lie side by side in `mixed` (an edge
    // pixel's neighbour, past the end at the right, is weighed 0).
    int x = part.x;
    const int end = part.x + part.w;
#ifdef __SSE2__
    auto pair = [&](int at) {
      const Sample& k = cols[static_cast<size_t>(at)];
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + static_cast<size_t>(k.first) * 4));
      return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)), _mm_set1_epi32(k.weights)), 14);
    };
    for (; x + 2 <= end; x += 2, o += 8) {
      const __m128i m = _mm_packs_epi32(pair(x), pair(x + 1));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(m, m));
    }
    for (; x < end; ++x, o += 4) {
      const __m128i m = _mm_packs_epi32(pair(x), pair(x));
      const uint32_t px = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(m, m)));
      std::memcpy(o, &px, 4);
    }
#else
    for (; x < end; ++x, o += 4) {
      const Sample& k = cols[static_cast<size_t>(x)];
      const uint16_t* a = mixed + static_cast<size_t>(k.first) * 4;
      const uint32_t v0 = static_cast<uint32_t>(k.weights & 0xFFFF), v1 = static_cast<uint32_t>(k.weights >> 16);
      for (int ch = 0; ch < 4; ++ch) o[ch] = static_cast<uint8_t>((a[ch] * v0 + a[ch + 4] * v1) >> 14);
    }
#endif
  }
}

}  // namespace

bool RenderDevice::drawCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& color,
                            bool additive) {
  if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
      access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureScaleMode(texture, &scaleMode) != 0)
    return false;
  // SDL's renderer takes the target rectangle's whole pixels, truncated.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  const bool scaled = to.w != src.w || to.h != src.h;
  const bool modulated = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255;
  // SDL blends a plain copy of its own size with a blitter of its own, and
  // scales only linearly here.
  if ((!scaled && !modulated && !additive) || (scaled && scaleMode != SDL_ScaleModeLinear)) return false;
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th || to.w <= 0 ||
      to.h <= 0)
    return false;
  // SDL reads past a one-pixel picture's edge when it stretches one.
  if (scaled && (src.w < 2 || src.h < 2)) return false;
  const SDL_FRect view{0, 0, static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
  if (!SDL_HasIntersectionF(&dst, &view)) return true;

  void* pixels = nullptr;
  int pitch = 0;
  SDL_RenderFlush(renderer_);
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  const uint8_t* from = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(src.y) * pitch + src.x * 4;
  const bool ok = blendCopy(from, pitch, src.w, src.h, to, color, additive, nullptr);
  SDL_UnlockTexture(texture);
  return ok;
}

bool RenderDevice::drawTurnedCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                                  const SDL_Color& color, bool additive) {
  if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  // The turned picture is th wide and tw high.
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > th || src.y + src.h > tw || to.w <= 0 ||
      to.h <= 0)
    return false;
  if ((to.w != src.w || to.h != src.h) && (src.w < 2 || src.h < 2)) return false;
  const SDL_FRect view{0, 0, static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
  if (!SDL_HasIntersectionF(&dst, &view)) return true;
  // Made for this copy only: a device lives the whole run, and a pop-up's
  // frame turned is 1.4 MB kept for nothing between screenshots.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> turned(
      SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!turned) return false;
  void* pixels = nullptr;
  int pitch = 0;
  SDL_RenderFlush(renderer_);
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  // Column x of the part is a row of the picture, row y a column, each
  // mirrored where the copy flips; then it is an upright copy like any.
  // Square blocks at a time, so that the picture's rows read down a column
  // stay in the cache.
  const auto* p = static_cast<const uint32_t*>(pixels);
  const size_t rowStep = static_cast<size_t>(pitch) / 4;
  constexpr int kBlock = 16;
  for (int by = 0; by < src.h; by += kBlock) {
    for (int bx = 0; bx < src.w; bx += kBlock) {
      const int ye = std::min(by + kBlock, src.h), xe = std::min(bx + kBlock, src.w);
      for (int y = by; y < ye; ++y) {
        const int column = src.y + ((flip & SDL_FLIP_VERTICAL) ? src.h - 1 - y : y);
        auto* o =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(turned->pixels) + static_cast<size_t>(y) * turned->pitch);
        for (int x = bx; x < xe; ++x) {
          const int row = src.x + ((flip & SDL_FLIP_HORIZONTAL) ? src.w - 1 - x : x);
          o[x] = p[static_cast<size_t>(row) * rowStep + static_cast<size_t>(column)];
        }
      }
    }
  }
  SDL_UnlockTexture(texture);
  return blendCopy(static_cast<const uint8_t*>(turned->pixels), turned->pitch, src.w, src.h, to, color, additive,
                   turned.get());
}

bool RenderDevice::blendCopy(const uint8_t* from, int pitch, int w, int h, const SDL_Rect& to, const SDL_Color& color,
                             bool additive, SDL_Surface* fromSurface) {
  const int x0 = std::max(to.x, 0), y0 = std::max(to.y, 0);
  const int x1 = std::min(to.x + to.w, surface_->w), y1 = std::min(to.y + to.h, surface_->h);
  if (x1 <= x0 || y1 <= y0) return true;
  const bool modulated = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255;
  const bool plain = !modulated && !additive;
  const int fromX = x0 - to.x, fromY = y0 - to.y;
  auto* target = static_cast<uint8_t*>(surface_->pixels);
  if (to.w == w && to.h == h) {
    if (plain && fromSurface) {
      // SDL's own blitter, as its renderer blends a plain copy.
      SDL_Rect part{fromX, fromY, x1 - x0, y1 - y0};
      SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
      SDL_SetSurfaceBlendMode(fromSurface, SDL_BLENDMODE_BLEND);
      return SDL_BlitSurface(fromSurface, &part, surface_, &at) == 0;
    }
    for (int y = y0; y < y1; ++y)
      blendRow(from + static_cast<size_t>(y - y0 + fromY) * pitch + fromX * 4,
               target + static_cast<size_t>(y) * surface_->pitch + x0 * 4, x1 - x0, color, additive);
    return true;
  }
  // SDL stretches the whole rectangle into a new surface first and blends
  // what is inside the target; this stretches only what is inside, the
  // same pixels.
  const int cw = x1 - x0, ch = y1 - y0;
  // A band of rows at a time, stretched into a surface kept from one copy
  // to the next and blended while it is still in the cache.
  constexpr int kBand = 16;
  const int band = std::min(ch, kBand);
  if (!scratch_ || scratch_->w < cw || scratch_->h < band) {
    const int sw = std::max(cw, scratch_ ? scratch_->w : 0), sh = std::max(band, scratch_ ? scratch_->h : 0);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratch_ = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scratch_) return false;
  }
  LinearStretch stretch(w, h, to.w, to.h);
  // SDL's own blitter blends a plain stretched copy, as its renderer does.
  if (plain) SDL_SetSurfaceBlendMode(scratch_, SDL_BLENDMODE_BLEND);
  auto* band0 = static_cast<uint8_t*>(scratch_->pixels);
  bool ok = true;
  for (int by = 0; by < ch && ok; by += band) {
    const int bh = std::min(band, ch - by);
    stretch.make(from, pitch, {fromX, fromY + by, cw, bh}, band0, scratch_->pitch);
    if (plain) {
      SDL_Rect part{0, 0, cw, bh};
      SDL_Rect at{x0, y0 + by, cw, bh};
      ok = SDL_BlitSurface(scratch_, &part, surface_, &at) == 0;
      continue;
    }
    for (int y = 0; y < bh; ++y)
      blendRow(band0 + static_cast<size_t>(y) * scratch_->pitch,
               target + static_cast<size_t>(y0 + by + y) * surface_->pitch + x0 * 4, cw, color, additive);
  }
  return ok;
}

// Every live device drops the pointer, or its destructor would later call into a freed texture.
// Erasing a picture the device never served does nothing.
void RenderDevice::textureDestroyed(Texture* texture) {
  for (RenderDevice* d : liveDevices()) d->served_.erase(texture);
}

namespace {
RenderContext::Observer& drawObserver() {
  static RenderContext::Observer observer;
  return observer;
}
}  // namespace

void RenderContext::setObserver(Observer observer) { drawObserver() = std::move(observer); }

RenderContext::RenderContext(RenderDevice& device, Size designSize) : device_(device) {
  sx_ = designSize.width > 0 ? static_cast<float>(device.width()) / designSize.width : 1;
  sy_ = designSize.height > 0 ? static_cast<float>(device.height()) / designSize.height : 1;
  width_ = static_cast<float>(device.width());
  height_ = static_cast<float>(device.height());
}

namespace {

// Two triangles (six indices) that cover an axis-aligned rectangle with an
// axis-aligned, unrotated picture and one colour can be drawn as a copy.
// SDL 2.26's software renderer crashes on such rectangles drawn as geometry,
// so they never go that way. `turned` finds the same for a picture turned a
// quarter (its x along the target's y), `src` then in the transposed
// picture; a turned node's corners miss a rectangle's by float rounding
// (cos 90 is not 0), so there they need only come within a thousandth of a
// pixel.
struct RectCopy {
  SDL_Rect src;
  SDL_FRect dst;
  SDL_RendererFlip flip;
  SDL_Color color;
  bool atOwnSize = false;  // the picture's pixels one to one, on whole pixels
};

bool asRectCopy(const SDL_Vertex* v, const int* idx, int count, float tw, float th, bool turned, RectCopy& out) {
  int corners[4];
  int n = 0;
  for (int k = 0; k < 6; ++k) {
    int i = idx[k];
    if (i < 0 || i >= count) return false;
    bool seen = false;
    for (int j = 0; j < n; ++j) seen = seen || corners[j] == i;
    if (!seen) {
      if (n == 4) return false;
      corners[n++] = i;
    }
  }
  if (n != 4) return false;
  const SDL_Vertex& a = v[corners[0]];
  float minX = a.position.x, maxX = a.position.x, minY = a.position.y, maxY = a.position.y;
  for (int j = 1; j < 4; ++j) {
    const SDL_Vertex& c = v[corners[j]];
    if (c.color.r != a.color.r || c.color.g != a.color.g || c.color.b != a.color.b || c.color.a != a.color.a)
      return false;
    minX = std::min(minX, c.position.x);
    maxX = std::max(maxX, c.position.x);
    minY = std::min(minY, c.position.y);
    maxY = std::max(maxY, c.position.y);
  }
  if (!(maxX > minX) || !(maxY > minY)) return false;
  const float slack = turned ? 1e-3f : 0;
  auto at = [slack](float p, float edge) { return std::fabs(p - edge) <= slack; };
  // Each corner must sit on the rectangle's corners, and the picture's
  // coordinates must follow x and y alone.
  float uAtMinX = 0, uAtMaxX = 0, vAtMinY = 0, vAtMaxY = 0;
  bool haveUMin = false, haveUMax = false, haveVMin = false, haveVMax = false;
  int cornerMask = 0;
  for (int j = 0; j < 4; ++j) {
    const SDL_Vertex& c = v[corners[j]];
    bool left = at(c.position.x, minX), right = !left && at(c.position.x, maxX);
    bool top = at(c.position.y, minY), bottom = !top && at(c.position.y, maxY);
    if (!(left || right) || !(top || bottom)) return false;
    cornerMask |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
    float u = turned ? c.tex_coord.y * th : c.tex_coord.x * tw;
    float t = turned ? c.tex_coord.x * tw : c.tex_coord.y * th;
    auto same = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
    if (left) {
      if (haveUMin && !same(uAtMinX, u)) return false;
      uAtMinX = u;
      haveUMin = true;
    } else {
      if (haveUMax && !same(uAtMaxX, u)) return false;
      uAtMaxX = u;
      haveUMax = true;
    }
    if (top) {
      if (haveVMin && !same(vAtMinY, t)) return false;
      vAtMinY = t;
      haveVMin = true;
    } else {
      if (haveVMax && !same(vAtMaxY, t)) return false;
      vAtMaxY = t;
      haveVMax = true;
    }
  }
  if (cornerMask != 15) return false;
  float u0 = std::min(uAtMinX, uAtMaxX), u1 = std::max(uAtMinX, uAtMaxX);
  float v0 = std::min(vAtMinY, vAtMaxY), v1 = std::max(vAtMinY, vAtMaxY);
  // Copies take whole source pixels.
  if (std::fabs(u0 - std::round(u0)) > 1e-3f || std::fabs(u1 - std::round(u1)) > 1e-3f ||
      std::fabs(v0 - std::round(v0)) > 1e-3f || std::fabs(v1 - std::round(v1)) > 1e-3f || u1 <= u0 || v1 <= v0)
    return false;
  out.src = {static_cast<int>(std::round(u0)), static_cast<int>(std::round(v0)), static_cast<int>(std::round(u1 - u0)),
             static_cast<int>(std::round(v1 - v0))};
  out.dst = {minX, minY, maxX - minX, maxY - minY};
  // A picture drawn at its own size lands on whole pixels: filtered at a
  // fraction of a pixel it would only blur (a label at an odd half width).
  if (std::fabs(out.dst.w - static_cast<float>(out.src.w)) < 1e-3f &&
      std::fabs(out.dst.h - static_cast<float>(out.src.h)) < 1e-3f) {
    out.dst.x = std::round(out.dst.x);
    out.dst.y = std::round(out.dst.y);
    out.atOwnSize = true;
  }
  int flip = SDL_FLIP_NONE;
  if (uAtMinX > uAtMaxX) flip |= SDL_FLIP_HORIZONTAL;
  if (vAtMinY > vAtMaxY) flip |= SDL_FLIP_VERTICAL;
  out.flip = static_cast<SDL_RendererFlip>(flip);
  out.color = a.color;
  return true;
}

// Whether a rectangle of target pixels reaches a pixel's centre inside the
// target; one that does not changes no pixel.
bool reachesTarget(float minX, float minY, float maxX, float maxY, float width, float height) {
  return maxX > 0 && maxY > 0 && minX < width && minY < height;
}

}  // namespace

void RenderContext::drawTriangles(Texture* texture, const Vertex* vertices, int count, const int* indices,
                                  int indexCount, BlendMode mode) {
  if (count <= 0) return;
  if (uploadOnly_) {
    if (texture && budget_ > 0 && !texture->hasCopyFor(device_.renderer()) && device_.textureFor(texture))
      budget_ -= std::min(budget_, texture->byteSize());
    return;
  }
  SDL_Texture* sdlTexture = texture ? device_.textureFor(texture) : nullptr;
  if (texture && !sdlTexture) return;
  std::vector<SDL_Vertex> out(static_cast<size_t>(count));
  const float tw = texture ? static_cast<float>(texture->width()) : 1;
  const float th = texture ? static_cast<float>(texture->height()) : 1;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& o = out[static_cast<size_t>(i)];
    o.position.x = v.pos.x * sx_;
    o.position.y = height_ - v.pos.y * sy_;
    o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord.x = v.uv.x / tw;
    o.tex_coord.y = v.uv.y / th;
  }
  // A draw wholly outside the target, or a picture drawn fully transparent
  // (blended or added, it leaves every pixel as it was), is not issued.
  float minX = out[0].position.x, maxX = minX, minY = out[0].position.y, maxY = minY;
  bool transparent = true;
  for (const SDL_Vertex& o : out) {
    minX = std::min(minX, o.position.x);
    maxX = std::max(maxX, o.position.x);
    minY = std::min(minY, o.position.y);
    maxY = std::max(maxY, o.position.y);
    transparent = transparent && o.color.a == 0;
  }
  if (!reachesTarget(minX, minY, maxX, maxY, width_, height_) || (sdlTexture && transparent)) return;
  if (const Observer& observe = drawObserver()) {
    std::vector<Vertex> seen(vertices, vertices + count);
    for (int i = 0; i < count; ++i)
      seen[static_cast<size_t>(i)].pos = {out[static_cast<size_t>(i)].position.x,
                                          out[static_cast<size_t>(i)].position.y};
    observe(texture, seen.data(), count, indices, indexCount, mode);
  }
  SDL_Renderer* r = device_.renderer();
  // In the window a picture without a transparent pixel, drawn at full
  // opacity, replaces what lies under it: drawn without blending, the same
  // pixels cost the rasteriser less (it need not read the target).
  // Pictures in memory keep the software renderer's one blended path.
  const bool window = device_.isWindow();
  const bool replaces = window && texture && texture->opaque() && mode == BlendMode::Alpha;
  auto blendFor = [&](bool fullyOpaque) {
    if (mode == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    return replaces && fullyOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  };
  // The filter is the texture's own state, read when the queued draws run:
  // those queued with the other filter are drawn before it changes.
  auto useFilter = [&](SDL_ScaleMode want) {
    SDL_ScaleMode have = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(sdlTexture, &have) == 0 && have == want) return;
    SDL_RenderFlush(r);
    SDL_SetTextureScaleMode(sdlTexture, want);
  };
  if (!sdlTexture || !indices) {
    if (sdlTexture) {
      bool fullyOpaque = true;
      for (const SDL_Vertex& o : out) fullyOpaque = fullyOpaque && o.color.a == 255;
      SDL_SetTextureBlendMode(sdlTexture, blendFor(fullyOpaque));
      if (window) useFilter(SDL_ScaleModeLinear);
    }
    SDL_RenderGeometry(r, sdlTexture, out.data(), count, indices, indexCount);
    ++drawCalls_;
    return;
  }
  // Rectangles go as copies; the rest as geometry, in drawing order.
  std::vector<int> pending;
  auto flush = [&] {
    if (pending.empty()) return;
    bool fullyOpaque = true;
    for (int i : pending) fullyOpaque = fullyOpaque && out[static_cast<size_t>(i)].color.a == 255;
    SDL_SetTextureBlendMode(sdlTexture, blendFor(fullyOpaque));
    if (window) useFilter(SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    SDL_RenderGeometry(r, sdlTexture, out.data(), count, pending.data(), static_cast<int>(pending.size()));
    ++drawCalls_;
    pending.clear();
  };
  int k = 0;
  for (; k + 6 <= indexCount; k += 6) {
    RectCopy copy;
    // A picture in memory draws a quarter-turned rectangle itself.
    if (device_.surface() && asRectCopy(out.data(), indices + k, count, tw, th, true, copy)) {
      if (copy.color.a == 0 ||
          !reachesTarget(copy.dst.x, copy.dst.y, copy.dst.x + copy.dst.w, copy.dst.y + copy.dst.h, width_, height_))
        continue;
      flush();
      if (device_.drawTurnedCopy(sdlTexture, copy.src, copy.dst, copy.flip, copy.color, mode == BlendMode::Additive)) {
        ++drawCalls_;
        continue;
      }
      pending.insert(pending.end(), indices + k, indices + k + 6);
    } else if (asRectCopy(out.data(), indices + k, count, tw, th, false, copy)) {
      if (copy.color.a == 0 ||
          !reachesTarget(copy.dst.x, copy.dst.y, copy.dst.x + copy.dst.w, copy.dst.y + copy.dst.h, width_, height_))
        continue;
      flush();
      SDL_SetTextureBlendMode(sdlTexture, blendFor(copy.color.a == 255));
      if (window) {
        // At its own size on whole pixels each pixel takes one texel whole:
        // read as such, without filtering between texels.
        const bool ownSize = copy.atOwnSize;
        if (ownSize) {
          copy.dst.w = static_cast<float>(copy.src.w);
          copy.dst.h = static_cast<float>(copy.src.h);
        }
        useFilter(ownSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      }
      ++drawCalls_;
      if (copy.flip == SDL_FLIP_NONE &&
          device_.drawCopy(sdlTexture, copy.src, copy.dst, copy.color, mode == BlendMode::Additive))
        continue;
      SDL_SetTextureColorMod(sdlTexture, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(sdlTexture, copy.color.a);
      SDL_RenderCopyExF(r, sdlTexture, &copy.src, &copy.dst, 0, nullptr, copy.flip);
    } else {
      pending.insert(pending.end(), indices + k, indices + k + 6);
    }
  }
  pending.insert(pending.end(), indices + k, indices + indexCount);
  flush();
}

void RenderContext::drawQuad(Texture* texture, const Affine& world, Rect local, Rect px, Color4B color,
                             BlendMode mode) {
  // Texture rows run top to bottom; node space runs bottom to top.
  Vertex v[4] = {
      {world.apply({local.minX(), local.minY()}), color, {px.minX(), px.maxY()}},
      {world.apply({local.maxX(), local.minY()}), color, {px.maxX(), px.maxY()}},
      {world.apply({local.maxX(), local.maxY()}), color, {px.maxX(), px.minY()}},
      {world.apply({local.minX(), local.maxY()}), color, {px.minX(), px.minY()}},
  };
  // The triangles share corners 0 and 2, which gives the four distinct indices asRectCopy looks
  // for. A rotated node fails its corner test and is drawn as geometry.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(texture, v, 4, kIndices, 6, mode);
}

}  // namespace eng
