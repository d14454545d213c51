#include "engine/render/render_device.h"

#include <SDL.h>

#include <vector>

#include "engine/base/log.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"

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

RenderContext::RenderContext(RenderDevice& device, Size designSize) : device_(device) {
  sx_ = designSize.width > 0 ? static_cast<float>(device.width()) / designSize.width : 1;
  sy_ = designSize.height > 0 ? static_cast<float>(device.height()) / designSize.height : 1;
  height_ = static_cast<float>(device.height());
}

void RenderContext::drawTriangles(Texture* texture, const Vertex* vertices, int count, const int* indices,
                                  int indexCount, BlendMode mode) {
  if (count <= 0) return;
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
  if (sdlTexture) {
    SDL_SetTextureBlendMode(sdlTexture, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(device_.renderer(), sdlTexture, out.data(), count, indices, indexCount);
  ++drawCalls_;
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
