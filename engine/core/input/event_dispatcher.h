#pragma once

#include <functional>
#include <vector>

#include "base/geometry.h"
#include "base/ref.h"

namespace eng {

class Node;

// One touch. Locations in view coordinates are pixels with the origin at the
// top left; getLocation() is in the engine's coordinates (design units,
// origin bottom left).
class Touch {
 public:
  int getId() const { return id_; }
  Vec2 getLocationInView() const { return location_; }
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }
  Vec2 getLocation() const;

 private:
  friend class EventDispatcher;
  int id_ = 0;
  Vec2 location_, previous_, start_;
};

class Event {
 public:
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

enum class KeyCode { Unknown, Back, Escape, Backspace, Enter, Space, Menu, Letter };

class EventListener : public Ref {
 public:
  Node* getOwner() const { return owner_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

 private:
  friend class EventDispatcher;
  Node* owner_ = nullptr;
  bool enabled_ = true;
  bool registered_ = false;
};

// A single-touch listener: the began handler claims the touch (true) or lets
// it go; only a claimed touch delivers moved, ended and cancelled. A swallowing
// listener that claims a touch keeps it from later listeners.
class TouchListener : public EventListener {
 public:
  static TouchListener* create();
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  void setSwallowTouches(bool on) { swallow_ = on; }
  bool isSwallowTouches() const { return swallow_; }

 private:
  bool swallow_ = false;
};

class KeyboardListener : public EventListener {
 public:
  static KeyboardListener* create();
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Delivers input to listeners of nodes in the running scene, by scene-graph
// priority: the node drawn on top hears first.
class EventDispatcher {
 public:
  void addTouchListener(TouchListener* listener, Node* owner);
  void addKeyboardListener(KeyboardListener* listener, Node* owner);
  void removeListener(EventListener* listener);
  void removeAll();

  // Disabled while a scene transition runs: input is dropped.
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

  void dispatchTouchBegan(Vec2 viewPoint);
  void dispatchTouchMoved(Vec2 viewPoint);
  void dispatchTouchEnded(Vec2 viewPoint);
  void dispatchTouchCancelled(Vec2 viewPoint);
  void dispatchKeyPressed(KeyCode key);
  void dispatchKeyReleased(KeyCode key);

  size_t listenerCount() const { return touch_.size() + keyboard_.size(); }

 private:
  std::vector<TouchListener*> touchListenersByPriority() const;
  void deliverClaimed(Vec2 viewPoint, int phase);
  static bool isLive(const EventListener* listener);

  std::vector<RefPtr<TouchListener>> touch_;
  std::vector<RefPtr<KeyboardListener>> keyboard_;
  std::vector<RefPtr<TouchListener>> claimed_;
  Touch touch0_;
  bool touchActive_ = false;
  bool enabled_ = true;
};

}  // namespace eng
