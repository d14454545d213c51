#pragma once

#include <cstddef>

#include "core/scene/node.h"

namespace eng {

// The root of a scene graph; window-sized.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  const char* kind() const override { return "Scene"; }
  // The class name of its first layer, as the trace reports scenes.
  virtual std::string sceneName() const;
};

// Holds the outgoing and the incoming scene while it runs: both are entered,
// input is blocked. hideOutShowIn() swaps their visibility; finish() makes the
// incoming scene the running scene at the end of the frame.
class TransitionScene : public Scene {
 public:
  static TransitionScene* create(float duration, Scene* incoming);
  bool initWithDuration(float duration, Scene* incoming);
  const char* kind() const override { return "Transition"; }
  std::string sceneName() const override;

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void hideOutShowIn();
  void finish();

  Scene* inScene() const { return in_.get(); }
  Scene* outScene() const { return out_.get(); }
  float duration() const { return duration_; }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

  // Bytes of the incoming scene's pictures sent to the window in a frame
  // while it is still hidden.
  static constexpr size_t kUploadAheadBytes = 2u << 20;

 private:
  RefPtr<Scene> in_, out_;
  float duration_ = 0;
  bool finished_ = false;
};

// A plain window-sized layer.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  const char* kind() const override { return "Layer"; }
};

// Draws a node tree into a render context in drawing order.
void drawTree(Node* root, RenderContext& ctx, const Affine& base);

}  // namespace eng
