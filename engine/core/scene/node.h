#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/geometry.h"
#include "base/ref.h"

namespace eng {

class Action;
class RenderContext;
class EventListener;
class TouchListener;
class KeyboardListener;

// The scene-graph node. Position, anchor point, content size, scale, rotation
// (degrees, clockwise), visibility, opacity (exact integer 0..255), colour,
// tag, local and global z-order. Children are drawn by z-order, then by order
// of insertion; a node's global z-order, when not 0, lifts its whole subtree.
// Timers and actions given to a node that is not in the running scene are
// held, and start counting when it enters the running scene.
class Node : public Ref {
 public:
  static constexpr int kNoTag = -1;

  static Node* create();
  Node();
  ~Node() override;
  virtual bool init() { return true; }
  // The engine's node kind, or the app's class name for its own layers.
  virtual const char* kind() const { return "Node"; }

  // Geometry
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  const Size& getContentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  float getRotation() const { return rotation_; }
  // Layers and scenes place their origin at their position; the anchor point
  // stays the pivot of scale and rotation.
  void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  // Appearance
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }
  // When on, children's displayed opacity is multiplied by this node's.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  // Identity and order
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float getGlobalZOrder() const { return globalZ_; }

  // Hierarchy
  virtual void addChild(Node* child, int localZ, int tag);
  void addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : kNoTag); }
  void addChild(Node* child, int localZ) { addChild(child, localZ, child ? child->tag_ : kNoTag); }
  // cleanup: also stop the child's actions and timers (recursively).
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* getChildByTag(int tag) const;
  const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
  // Children in drawing order (z-order, then insertion).
  std::vector<Node*> sortedChildren() const;
  Node* getParent() const { return parent_; }
  bool isRunning() const { return running_; }

  // Transforms
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The content rectangle in the parent's coordinates.
  virtual Rect getBoundingBox() const;

  // Life cycle
  virtual void onEnter();
  virtual void onExit();
  // Stops actions and timers of this node and its subtree.
  virtual void cleanup();

  // Actions
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  size_t getNumberOfRunningActions() const;

  // Timers. A key names the timer for unschedule and isScheduled.
  using TimerCallback = std::function<void(float)>;
  void schedule(TimerCallback callback, const std::string& key, float interval = 0, unsigned repeat = 0xFFFFFFFFu,
                float delay = 0);
  void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}

  // Pauses and resumes this node's actions and timers (not its children's).
  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  // Input listeners belong to their node and go with it.
  void addTouchListener(TouchListener* listener);
  void addKeyboardListener(KeyboardListener* listener);

  // Drawing. 'world' maps node space to design space.
  virtual void draw(RenderContext& /*ctx*/, const Affine& /*world*/, uint8_t /*displayedOpacity*/) {}

  // Fields for the trace's tree dump (file, text); the base adds nothing.
  virtual void describe(nlohmann::ordered_json& /*out*/) const {}

  // Insertion counter used to keep drawing stable among equal z-orders.
  uint64_t insertionOrder() const { return insertion_; }

 protected:
  Vec2 position_;
  Vec2 anchor_{0.5f, 0.5f};
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false;

 private:
  void detachChild(Node* child, bool cleanup);

  int tag_ = kNoTag;
  std::string name_;
  int localZ_ = 0;
  float globalZ_ = 0;
  uint64_t insertion_ = 0;
  Node* parent_ = nullptr;
  std::vector<RefPtr<Node>> children_;
  bool running_ = false;
  bool paused_ = true;
  std::vector<RefPtr<EventListener>> listeners_;
};

}  // namespace eng
