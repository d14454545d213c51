#pragma once

#include <memory>
#include <unordered_set>

#include "base/geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class Texture;

// A drawing target on SDL's 2D renderer: a window, or an RGBA surface in
// memory through SDL's software renderer (headless screenshots, render
// textures). Every node kind draws through the same path into either.
class RenderDevice {
 public:
  static std::unique_ptr<RenderDevice> createSoftware(int width, int height);
  static std::unique_ptr<RenderDevice> createForWindow(SDL_Window* window, bool accelerated);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // The pixels of a software device (nullptr for a window).
  SDL_Surface* surface() const { return surface_; }
  int width() const;
  int height() const;
  // A window's renderer (not a picture in memory).
  bool isWindow() const { return window_ != nullptr; }

  void clear(Color4B color);
  void present();
  SDL_Texture* textureFor(Texture* texture);

  // Called by a texture's destructor.
  static void textureDestroyed(Texture* texture);

 private:
  RenderDevice() = default;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::unordered_set<Texture*> served_;
};

}  // namespace eng
