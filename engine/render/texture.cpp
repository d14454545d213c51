#include "engine/render/texture.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/render/image_decoder.h"
#include "engine/render/render_device.h"

namespace eng {

Texture* Texture::createWithSurface(SDL_Surface* surface, std::string name) {
  if (!surface) return nullptr;
  auto* texture = new Texture();
  texture->name_ = std::move(name);
  texture->replaceSurface(surface);
  texture->autorelease();
  return texture;
}

Texture::~Texture() {
  dropRendererCopies();
  RenderDevice::textureDestroyed(this);
  if (surface_) SDL_FreeSurface(surface_);
}

void Texture::replaceSurface(SDL_Surface* surface) {
  if (!surface) return;
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
  }
  dropRendererCopies();
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = rgba;
  width_ = rgba ? rgba->w : 0;
  height_ = rgba ? rgba->h : 0;
}

void Texture::updatePixels(const uint8_t* rgba, int width, int height) {
  if (!surface_ || width != width_ || height != height_) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    replaceSurface(surface);
  }
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                rgba + static_cast<size_t>(y) * row, row);
  for (auto it = copies_.begin(); it != copies_.end();) {
    Uint32 format = 0;
    if (it->second && SDL_QueryTexture(it->second, &format, nullptr, nullptr, nullptr) == 0 &&
        format == SDL_PIXELFORMAT_RGBA32 && SDL_UpdateTexture(it->second, nullptr, surface_->pixels, surface_->pitch) == 0) {
      ++it;
      continue;
    }
    // A copy the renderer keeps in another format is made again at the next draw.
    if (it->second) SDL_DestroyTexture(it->second);
    it = copies_.erase(it);
  }
}

void Texture::dropRendererCopies() {
  for (auto& [renderer, copy] : copies_) SDL_DestroyTexture(copy);
  copies_.clear();
}

SDL_Texture* Texture::forRenderer(SDL_Renderer* renderer) {
  if (!surface_ || !renderer) return nullptr;
  auto it = copies_.find(renderer);
  if (it != copies_.end()) return it->second;
  SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer, surface_);
  if (copy) {
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    // Scaled pictures are sampled between pixels, not stair-stepped.
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  }
  copies_[renderer] = copy;
  return copy;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
  // The renderer destroys its own textures.
  copies_.erase(renderer);
}

size_t Texture::byteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::find(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::load(const std::string& name) {
  if (Texture* hit = find(name)) return hit;
  if (name.empty()) return nullptr;
  std::string why;
  SDL_Surface* surface = decodeImageFile(Files::instance().assetPath(name), &why);
  return adopt(name, surface, why);
}

Texture* TextureCache::adopt(const std::string& name, SDL_Surface* surface, const std::string& why) {
  if (Texture* hit = find(name)) {
    if (surface) SDL_FreeSurface(surface);
    return hit;
  }
  if (!surface) {
    logf("texture: cannot load \"%s\": %s", name.c_str(), why.c_str());
    return nullptr;
  }
  Texture* texture = Texture::createWithSurface(surface, name);
  if (!texture) return nullptr;
  textures_[name] = texture;
  Trace::instance().emit("texture", {{"file", name}});
  return texture;
}

void TextureCache::removeAll() { textures_.clear(); }

std::vector<std::string> TextureCache::names() const {
  std::vector<std::string> out;
  out.reserve(textures_.size());
  for (const auto& [name, texture] : textures_) out.push_back(name);
  return out;
}

size_t TextureCache::byteSize() const {
  size_t total = 0;
  for (const auto& [name, texture] : textures_) total += texture->byteSize();
  return total;
}

}  // namespace eng
