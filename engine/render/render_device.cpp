#include "render/render_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "base/log.h"
#include "render/render_context.h"
#include "render/texture.h"

namespace eng {

namespace {
std::vector<RenderDevice*>& liveDevices() {
  static std::vector<RenderDevice*> devices;
  return devices;
}
}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::createSoftware(int width, int height) {
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!device->surface_) {
    logf("render: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
  if (!device->renderer_) {
    logf("render: software renderer failed: %s", SDL_GetError());
    return nullptr;
  }
  liveDevices().push_back(device.get());
  return device;
}

std::unique_ptr<RenderDevice> RenderDevice::createForWindow(SDL_Window* window, bool accelerated) {
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->window_ = window;
  Uint32 flags = accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE;
  device->renderer_ = SDL_CreateRenderer(window, -1, flags);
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
}

int RenderDevice::width() const {
  if (surface_) return surface_->w;
  int w = 0, h = 0;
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
  served_.insert(texture);
  return texture->forRenderer(renderer_);
}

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
// so they never go that way.
struct RectCopy {
  SDL_Rect src;
  SDL_FRect dst;
  SDL_RendererFlip flip;
  SDL_Color color;
  bool atOwnSize = false;  // the picture's pixels one to one, on whole pixels
};

bool asRectCopy(const SDL_Vertex* v, const int* idx, int count, float tw, float th, RectCopy& out) {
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
  // Each corner must sit on the rectangle's corners, and the picture's
  // coordinates must follow x and y alone.
  float uAtMinX = 0, uAtMaxX = 0, vAtMinY = 0, vAtMaxY = 0;
  bool haveUMin = false, haveUMax = false, haveVMin = false, haveVMax = false;
  int cornerMask = 0;
  for (int j = 0; j < 4; ++j) {
    const SDL_Vertex& c = v[corners[j]];
    bool left = c.position.x == minX, right = c.position.x == maxX;
    bool top = c.position.y == minY, bottom = c.position.y == maxY;
    if (!(left || right) || !(top || bottom)) return false;
    cornerMask |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
    float u = c.tex_coord.x * tw, t = c.tex_coord.y * th;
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
    if (asRectCopy(out.data(), indices + k, count, tw, th, copy)) {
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
      SDL_SetTextureColorMod(sdlTexture, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(sdlTexture, copy.color.a);
      SDL_RenderCopyExF(r, sdlTexture, &copy.src, &copy.dst, 0, nullptr, copy.flip);
      ++drawCalls_;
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
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(texture, v, 4, kIndices, 6, mode);
}

}  // namespace eng
