#pragma once

#include <memory>
#include <string>

#include "core/scene/node.h"

struct SDL_Surface;

namespace eng {

class RenderDevice;
class Texture;

// An off-screen picture: begin(), draw node trees into it with visit(), end(),
// then save it as a PNG (with alpha) into the writable folder. Its size is in
// design units, one pixel per unit.
class RenderTexture : public Node {
 public:
  static RenderTexture* create(int width, int height);
  ~RenderTexture() override;
  const char* kind() const override { return "RenderTexture"; }

  void begin();
  // Draws node and its subtree with its own world transform.
  void visit(Node* node);
  void end();
  // Writes name (a file name) into the writable folder; false on failure.
  bool saveToFile(const std::string& name);
  bool saveToPath(const std::string& path);

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  RenderDevice* device() const { return device_.get(); }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  std::unique_ptr<RenderDevice> device_;
  RefPtr<Texture> snapshot_;
  int width_ = 0, height_ = 0;
  bool open_ = false;
};

// Writes an RGBA surface as PNG; false on failure.
bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace eng
