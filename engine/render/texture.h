#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/ref.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

// A decoded picture. Pixels stay in memory as an RGBA surface until a
// renderer has its own copy (made on first draw, dropped with the texture or
// the renderer); a picture read from a file then lets its surface go and is
// decoded again should another renderer ask for it. Sizes stay known.
class Texture : public Ref {
 public:
  // Takes ownership of the surface (converted to RGBA32).
  static Texture* createWithSurface(SDL_Surface* surface, std::string name = "");
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  // Null once a picture read from a file has gone to a renderer.
  SDL_Surface* surface() const { return surface_; }
  // The file the pixels are decoded from again when needed; pictures made
  // in memory have none and keep their surface.
  void setSourceFile(std::string path) { sourceFile_ = std::move(path); }
  const std::string& sourceFile() const { return sourceFile_; }
  // Replaces the pixels (same or new size); renderer copies are refreshed.
  void replaceSurface(SDL_Surface* surface);
  // New RGBA pixels, rows packed. At the same size they are copied in place
  // and the renderer copies updated rather than made again (a video's
  // frames); another size replaces the surface.
  void updatePixels(const uint8_t* rgba, int width, int height);

  SDL_Texture* forRenderer(SDL_Renderer* renderer);
  bool hasCopyFor(SDL_Renderer* renderer) const { return copies_.count(renderer) != 0; }
  void forgetRenderer(SDL_Renderer* renderer);
  // The picture's size in RGBA bytes.
  size_t byteSize() const;
  // What it holds now: the surface, if kept, and one copy per renderer.
  size_t residentBytes() const;
  // Whether every pixel is fully opaque (found when the pixels are set).
  bool opaque() const { return opaque_; }

 private:
  Texture() = default;
  void dropRendererCopies();
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  std::string name_;
  std::string sourceFile_;
  std::unordered_map<SDL_Renderer*, SDL_Texture*> copies_;
};

// Pictures by asset name. A miss decodes the file and writes a "texture" trace
// event; a file that cannot be decoded logs a line and gives nullptr.
class TextureCache {
 public:
  static TextureCache& instance();
  ~TextureCache();
  Texture* load(const std::string& name);
  // Starts decoding these asset pictures on worker threads. A later load of
  // one of them takes its decode, waiting for the workers if need be,
  // instead of decoding it on the calling thread; what it traces and logs is
  // the same, at the same point. Names held or already being read are
  // skipped; decodes never loaded are dropped by the next prefetch or
  // removeAll.
  void prefetch(const std::vector<std::string>& names);
  // Holds a picture decoded elsewhere from the asset file `name` (taking the
  // surface), as load would have: traced, or, for a null surface, logged with `why`. A
  // name already held keeps its texture and the surface is freed.
  Texture* adopt(const std::string& name, SDL_Surface* surface, const std::string& why);
  Texture* find(const std::string& name) const;
  void removeAll();
  // Lets go of the pictures nothing but the cache holds, except those named.
  void removeUnused(const std::set<std::string>& keep = {});
  size_t count() const { return textures_.size(); }
  size_t byteSize() const;
  // Bytes the held pictures keep in memory (Texture::residentBytes).
  size_t residentBytes() const;
  // The asset names held, in no particular order.
  std::vector<std::string> names() const;

 private:
  struct Decode {
    std::string name, path, why;
    SDL_Surface* surface = nullptr;
    std::atomic<int> state{0};  // kFree, kDecoding, kDecoded
    bool taken = false;
  };
  // Decodes the picture unless a worker has it; true when this call did.
  static bool claimAndDecode(Decode& d);
  void dropPrefetch();
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  std::vector<std::unique_ptr<Decode>> decodes_;
  std::mutex decodedMutex_;
  std::condition_variable decoded_;
  std::vector<std::thread> decoders_;
};

}  // namespace eng
