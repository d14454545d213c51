#pragma once

#include <cstddef>
#include <functional>

#include "base/geometry.h"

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
  void drawTriangles(Texture* texture, const Vertex* vertices, int count, const int* indices, int indexCount,
                     BlendMode mode = BlendMode::Alpha);
  // A texture's sub-rectangle (pixels) stretched over a node-space rectangle.
  void drawQuad(Texture* texture, const Affine& world, Rect local, Rect texturePixels, Color4B color,
                BlendMode mode = BlendMode::Alpha);
  RenderDevice& device() { return device_; }
  int drawCalls() const { return drawCalls_; }

  // A context that draws nothing: the pictures its draws name go to the
  // device (those not there yet) until about `budgetBytes` have gone, at
  // least one. A scene about to be shown gets its pictures ready this way
  // over several frames instead of all in the frame that first shows it.
  void setUploadOnly(size_t budgetBytes) {
    uploadOnly_ = true;
    budget_ = budgetBytes;
  }
  bool uploadOnly() const { return uploadOnly_; }
  bool budgetSpent() const { return uploadOnly_ && budget_ == 0; }
  // Whether drawing here may get pictures ready ahead (the window's frames;
  // screenshots draw only what they show).
  void setUploadsAhead(bool on) { uploadsAhead_ = on; }
  bool uploadsAhead() const { return uploadsAhead_; }

  // Sees every draw that is issued, vertices in target pixels (origin top
  // left) and picture coordinates in pixels: the benchmarks write a frame's
  // draws out this way to draw them elsewhere. Null stops it.
  using Observer = std::function<void(Texture*, const Vertex*, int, const int*, int, BlendMode)>;
  static void setObserver(Observer observer);

 private:
  RenderDevice& device_;
  float sx_, sy_, width_, height_;
  int drawCalls_ = 0;
  bool uploadOnly_ = false, uploadsAhead_ = false;
  size_t budget_ = 0;
};

}  // namespace eng
