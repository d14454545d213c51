#pragma once

#include <string>

#include "core/scene/node.h"
#include "render/render_context.h"

namespace eng {

class Texture;

// A picture through the texture cache. Its content size is the picture's size.
class Sprite : public Node {
 public:
  // nullptr (and a log line) when the picture cannot be loaded.
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(Texture* texture);
  const char* kind() const override { return "Sprite"; }

  // Replaces the picture; the content size follows it.
  bool setTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* getTexture() const { return texture_.get(); }
  const std::string& fileName() const { return file_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  void describe(nlohmann::ordered_json& out) const override;

 private:
  RefPtr<Texture> texture_;
  std::string file_;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
