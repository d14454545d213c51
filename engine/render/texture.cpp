/*
 * Turns image files and in-memory surfaces into RGBA pictures, makes a copy of each for the
 * renderers that draw it, and keeps pictures by asset name. A load looks in the map first, then
 * among the prefetched decodes, then decodes the file itself; adopt wraps the pixels in a texture
 * and records its file. At the first draw forRenderer makes the renderer's copy and lets a file
 * picture's surface go. Worker threads touch the list of decodes and nothing else here; the
 * texture map has no lock, so calls that use it must not overlap.
 */
#include "render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "base/files.h"
#include "base/log.h"
#include "base/trace.h"
#include "base/workers.h"
#include "render/image_decoder.h"
#include "render/render_device.h"

namespace eng {

namespace {
// A row at a time, its pixels' bits and-ed together (a loop the compiler
// vectorises): a picture the size of the window takes a fraction of a
// millisecond.
bool everyPixelOpaque(const SDL_Surface* rgba) {
  const uint32_t alpha = rgba->format->Amask;
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    uint32_t all = ~0u;
    for (int x = 0; x < rgba->w; ++x) {
      uint32_t px;
      std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
      all &= px;
    }
    // An and keeps a bit only if every pixel in the row has it, so one alpha of 0x80 among 0xFF
    // leaves 0x80, which differs from the mask. The test waits for the row's end to keep the inner
    // loop free of branches.
    if ((all & alpha) != alpha) return false;
  }
  return true;
}
}  // namespace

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

// Takes ownership of the surface: one in another format is converted and freed here, so the caller
// must not use its pointer afterwards.
void Texture::replaceSurface(SDL_Surface* surface) {
  if (!surface) return;
  // The new pixels no longer come from the file, so decoding it again would bring back the old
  // picture. A caller whose surface does come from a file must call setSourceFile after this, as
  // adopt does.
  sourceFile_.clear();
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
  opaque_ = rgba && everyPixelOpaque(rgba);
}

void Texture::updatePixels(const uint8_t* rgba, int width, int height) {
  // A file picture whose surface was let go also comes this way, even at the same size, and
  // becomes a picture in memory. The new surface then gets its pixels from the loop below.
  if (!surface_ || width != width_ || height != height_) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    replaceSurface(surface);
  }
  // Copied row by row because the surface's pitch may be larger than the packed width * 4 of the
  // input.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                rgba + static_cast<size_t>(y) * row, row);
  // Needed after replaceSurface too, which judged the new surface before these pixels were in it.
  opaque_ = everyPixelOpaque(surface_);
  for (auto it = copies_.begin(); it != copies_.end();) {
    Uint32 format = 0;
    if (it->second && SDL_QueryTexture(it->second, &format, nullptr, nullptr, nullptr) == 0 &&
        format == SDL_PIXELFORMAT_RGBA32 &&
        SDL_UpdateTexture(it->second, nullptr, surface_->pixels, surface_->pitch) == 0) {
      ++it;
      continue;
    }
    // A copy the renderer keeps in another format is made again at the next draw.
    if (it->second) SDL_DestroyTexture(it->second);
    // Also clears an entry whose copy could not be made, so the next draw tries again.
    it = copies_.erase(it);
  }
}

void Texture::dropRendererCopies() {
  for (auto& [renderer, copy] : copies_) SDL_DestroyTexture(copy);
  copies_.clear();
}

// Gives the renderer's copy, making it at the first request. The surface comes from memory or, for
// a file picture that let it go, from decoding the file again.
SDL_Texture* Texture::forRenderer(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  auto it = copies_.find(renderer);
  // May be null: a failed creation is remembered below, so it is not tried again at every draw.
  if (it != copies_.end()) return it->second;
  if (!surface_ && !sourceFile_.empty()) {
    std::string why;
    SDL_Surface* decoded = decodeImageFile(sourceFile_, why);
    SDL_Surface* rgba = decoded && decoded->format->format != SDL_PIXELFORMAT_RGBA32
                            ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0)
                            : decoded;
    if (rgba != decoded) SDL_FreeSurface(decoded);
    // The width and height were given out while the surface was gone, so a file that now has
    // another size is refused rather than drawn with stale measures.
    if (!rgba || rgba->w != width_ || rgba->h != height_) {
      logf("texture: cannot load \"%s\" again: %s", name_.c_str(), rgba ? "its size changed" : why.c_str());
      if (rgba) SDL_FreeSurface(rgba);
      return nullptr;
    }
    surface_ = rgba;
  }
  if (!surface_) return nullptr;
  SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer, surface_);
  if (copy) {
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    // Scaled pictures are sampled between pixels, not stair-stepped.
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  }
  copies_[renderer] = copy;
  // The renderer's copy is the one that is drawn: a picture that can be read
  // again does not keep a second.
  if (copy && !sourceFile_.empty()) {
    // A 256x256 picture holds 262144 bytes as a surface and as much again as a copy; freeing the
    // surface brings it back to 262144. If the copy failed, the surface stays.
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
  return copy;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
  // The renderer destroys its own textures.
  copies_.erase(renderer);
}

size_t Texture::byteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

size_t Texture::residentBytes() const {
  size_t copies = 0;
  for (const auto& [renderer, copy] : copies_) copies += copy ? 1 : 0;
  return byteSize() * (copies + (surface_ ? 1 : 0));
}

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

// The workers use this object's members and must be joined before those go; destroying a joinable
// std::thread would also end the program.
TextureCache::~TextureCache() { dropPrefetch(); }

namespace {
constexpr size_t kMaxDecoders = 8;
enum { kFree, kDecoding, kDecoded };
}  // namespace

// The atomic exchange lets exactly one thread move a decode from kFree to kDecoding, and that
// thread alone writes surface and why.
bool TextureCache::claimAndDecode(Decode& d) {
  int expected = kFree;
  if (!d.state.compare_exchange_strong(expected, kDecoding)) return false;
  d.surface = decodeImageFile(d.path, d.why);
  return true;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
  // The list may change only while no worker runs, since workers walk it without a lock. The old
  // ones are joined here, and the new ones start after the list is complete.
  dropPrefetch();
  for (const std::string& name : names) {
    if (name.empty() || find(name)) continue;
    bool seen = false;
    for (const auto& d : decodes_) seen = seen || d->name == name;
    if (seen) continue;
    auto d = std::make_unique<Decode>();
    d->name = name;
    d->path = Files::instance().assetPath(name);
    decodes_.push_back(std::move(d));
  }
  if (decodes_.empty()) return;
  initImageDecoding();
  auto work = [this] {
    for (const auto& d : decodes_) {
      if (!claimAndDecode(*d)) continue;
      {
        // The state is atomic, yet it is set under the mutex: otherwise the notify could fall
        // between a waiting load's check and its sleep, and that load would never wake.
        std::lock_guard<std::mutex> lock(decodedMutex_);
        d->state = kDecoded;
      }
      decoded_.notify_all();
    }
  };
  // Twenty names on a machine giving 16 workers start 8 threads; three names start at most 3.
  const size_t workers = std::min<size_t>({decodes_.size(), workerThreadCount(), kMaxDecoders});
  for (size_t i = 0; i < workers; ++i) {
    try {
      decoders_.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // a load decodes what no worker took
    }
  }
}

void TextureCache::dropPrefetch() {
  // Workers have no stop signal, so this waits until they have gone through the whole list,
  // including pictures nobody loaded.
  for (std::thread& t : decoders_) t.join();
  decoders_.clear();
  for (const auto& d : decodes_)
    if (d->surface) SDL_FreeSurface(d->surface);
  decodes_.clear();
}

Texture* TextureCache::find(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::load(const std::string& name) {
  if (Texture* hit = find(name)) return hit;
  if (name.empty()) return nullptr;
  for (const auto& p : decodes_) {
    Decode& d = *p;
    // A taken decode has given its surface away, so a name loaded again after its removal is
    // decoded afresh.
    if (d.taken || d.name != name) continue;
    // Decoded here unless a worker has it, in which case its result is awaited.
    if (!claimAndDecode(d)) {
      std::unique_lock<std::mutex> lock(decodedMutex_);
      decoded_.wait(lock, [&d] { return d.state == kDecoded; });
    }
    d.taken = true;
    SDL_Surface* surface = d.surface;
    // The surface now belongs to this call; left in place, dropPrefetch would free it a second
    // time.
    d.surface = nullptr;
    // The assets folder may have moved since the prefetch.
    if (d.path == Files::instance().assetPath(name)) return adopt(name, surface, d.why);
    if (surface) SDL_FreeSurface(surface);
    break;
  }
  std::string why;
  SDL_Surface* surface = decodeImageFile(Files::instance().assetPath(name), why);
  return adopt(name, surface, why);
}

Texture* TextureCache::adopt(const std::string& name, SDL_Surface* surface, const std::string& why) {
  // Comes before the null check, so a failed decode of a name already held still gives its texture
  // and logs nothing.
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
  // Has to follow createWithSurface, whose replaceSurface clears the source file.
  texture->setSourceFile(Files::instance().assetPath(name));
  textures_[name] = texture;
  Trace::instance().emit("texture", {{"file", name}});
  return texture;
}

void TextureCache::removeAll() {
  dropPrefetch();
  textures_.clear();
}

void TextureCache::removeUnused(const std::set<std::string>& keep) {
  // A count of 1 is taken to be the cache's own reference.
  std::erase_if(textures_,
                [&keep](const auto& entry) { return entry.second->refCount() == 1 && keep.count(entry.first) == 0; });
}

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

size_t TextureCache::residentBytes() const {
  size_t total = 0;
  for (const auto& [name, texture] : textures_) total += texture->residentBytes();
  return total;
}

}  // namespace eng
