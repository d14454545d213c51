#pragma once

#include <functional>

#include "engine/base/geometry.h"

namespace eng {

class RenderDevice;
class Texture;

enum class BlendMode { Alpha, Additive };

// A vertex in design coordinates (origin bottom left).
struct Vertex {
  Vec2 pos;
  Color4B color;
  Vec2 uv;
};

// Draws textured triangles in design coordinates into a device, mapping the
// design area onto the device's pixels (origin top left).
class RenderContext {
 public:
  RenderContext(RenderDevice& device, Size designSize);
  void drawTriangles(Texture* texture, const Vertex* vertices, int count, const int* indices,
                     int indexCount, BlendMode mode = BlendMode::Alpha);
  // A texture's sub-rectangle (pixels) stretched over a node-space rectangle.
  void drawQuad(Texture* texture, const Affine& world, Rect local, Rect texturePixels, Color4B color,
                BlendMode mode = BlendMode::Alpha);
  RenderDevice& device() { return device_; }
  int drawCalls() const { return drawCalls_; }

  // Sees every draw that is issued, vertices in target pixels (origin top
  // left) and picture coordinates in pixels: the benchmarks write a frame's
  // draws out this way to draw them elsewhere. Null stops it.
  using Observer = std::function<void(Texture*, const Vertex*, int, const int*, int, BlendMode)>;
  static void setObserver(Observer observer);

 private:
  RenderDevice& device_;
  float sx_, sy_, width_, height_;
  int drawCalls_ = 0;
};

}  // namespace eng
