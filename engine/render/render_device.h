#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "base/geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Color;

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

  // Draws `src` of a picture into `dst` (target pixels, SDL's float
  // rectangle), modulated by `color`, blended or added, with the pixels
  // SDL's software renderer gives, where that renderer is slow: copies it
  // would blend pixel by pixel in its generic blitter (modulated or added)
  // and scaled copies, which it stretches into a new surface each time.
  // False, with nothing drawn, where SDL is to draw it.
  bool drawCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& color, bool additive);
  // The same for a picture turned a quarter: `src` is a part of the picture
  // with its rows and columns swapped (the transposed picture, as wide as
  // the picture is high), mirrored by `flip` (SDL_RendererFlip bits) and
  // drawn upright into `dst`, linearly filtered. SDL's software renderer
  // draws such quads as triangles, unfiltered, and reads past the end of a
  // large picture's pixels there. False, with nothing drawn, where the
  // picture is not one this device can read.
  bool drawTurnedCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int flip, const SDL_Color& color,
                      bool additive);
  // The renderer's copy of a surface. A software renderer's copy of an RGBA
  // picture is made streaming, so that drawCopy can read it in place.
  static SDL_Texture* createCopy(SDL_Renderer* renderer, SDL_Surface* surface);

  // Called by a texture's destructor.
  static void textureDestroyed(Texture* texture);

 private:
  RenderDevice() = default;
  // Blends w x h pixels at `from` into `to` (stretched linearly where the
  // sizes differ); a plain copy of its own size goes through SDL's blitter
  // from `fromSurface`, whose pixels these are.
  bool blendCopy(const uint8_t* from, int pitch, int w, int h, const SDL_Rect& to, const SDL_Color& color,
                 bool additive, SDL_Surface* fromSurface);
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  // Scaled copies are stretched here first; it grows to the largest asked.
  SDL_Surface* scratch_ = nullptr;
  std::unordered_set<Texture*> served_;
};

}  // namespace eng
