/*
 * Keeps the registered touch and key listeners and turns input into calls on them. A touch that
 * begins is offered to live listeners by their owners' place in the scene, and those that claim it
 * are recorded; its later phases go to that record alone. Keys go to live listeners in the order
 * of registration. Dispatch loops over copies that hold references, because a handler may add or
 * remove listeners.
 */
#include "core/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "core/director/director.h"
#include "core/scene/node.h"
#include "core/scene/scene.h"
#include "core/scene/visit.h"

namespace eng {

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(location_); }

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }
KeyboardListener* KeyboardListener::create() { return makeAutoreleased<KeyboardListener>(); }

// The owner is kept as a plain pointer; Node's destructor calls removeListener for its listeners,
// so the entry goes before the pointer turns stale.
void EventDispatcher::addTouchListener(TouchListener* listener, Node* owner) {
  listener->owner_ = owner;
  listener->registered_ = true;
  touch_.emplace_back(listener);
}

void EventDispatcher::addKeyboardListener(KeyboardListener* listener, Node* owner) {
  listener->owner_ = owner;
  listener->registered_ = true;
  keyboard_.emplace_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
  if (!listener) return;
  // Marked before the erases, which may drop the last reference. A dispatch loop still holding a
  // copy sees the cleared flag and skips the listener.
  listener->registered_ = false;
  listener->owner_ = nullptr;
  std::erase_if(touch_, [&](const auto& l) { return l.get() == listener; });
  std::erase_if(keyboard_, [&](const auto& l) { return l.get() == listener; });
  std::erase_if(claimed_, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeAll() {
  for (auto& l : touch_) {
    l->registered_ = false;
    l->owner_ = nullptr;
  }
  for (auto& l : keyboard_) {
    l->registered_ = false;
    l->owner_ = nullptr;
  }
  touch_.clear();
  keyboard_.clear();
  claimed_.clear();
}

// Visibility is not tested here; a handler that cares, such as Menu's, must test it.
bool EventDispatcher::isLive(const EventListener* listener) {
  return listener->registered_ && listener->enabled_ && listener->owner_ && listener->owner_->isRunning();
}

std::vector<TouchListener*> EventDispatcher::touchListenersByPriority() const {
  std::vector<TouchListener*> ordered;
  Scene* scene = Director::instance().getRunningScene();
  if (!scene || touch_.empty()) return ordered;
  std::unordered_map<const Node*, size_t> rank;
  auto order = visitTree(scene, Affine::identity(), true);
  // A later place in the visit ranks higher: of owners at places 2 and 7, the one at 7 is heard
  // first. Owners missing from the visit are left out below.
  for (size_t i = 0; i < order.size(); ++i) rank[order[i].node] = i;
  std::vector<std::pair<size_t, TouchListener*>> ranked;
  for (size_t i = 0; i < touch_.size(); ++i) {
    TouchListener* l = touch_[i].get();
    if (!isLive(l)) continue;
    auto it = rank.find(l->owner_);
    if (it == rank.end()) continue;
    ranked.push_back({it->second, l});
  }
  // Top-most node first; listeners of one node in registration order.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [r, l] : ranked) ordered.push_back(l);
  return ordered;
}

// Old claims are dropped even while input is disabled. touchActive_ then stays false, so the rest
// of that touch is ignored too.
void EventDispatcher::dispatchTouchBegan(Vec2 viewPoint) {
  claimed_.clear();
  touchActive_ = false;
  if (!enabled_) return;
  touch0_.location_ = touch0_.previous_ = touch0_.start_ = viewPoint;
  touchActive_ = true;
  std::vector<RefPtr<TouchListener>> listeners;
  for (TouchListener* l : touchListenersByPriority()) listeners.emplace_back(l);
  for (auto& l : listeners) {
    // Tested again because an earlier handler may have disabled or removed this listener, or taken
    // its owner out of the scene.
    if (!isLive(l.get()) || !l->onTouchBegan) continue;
    Event event;
    if (l->onTouchBegan(&touch0_, &event)) {
      claimed_.push_back(l);
      // Swallowing counts only together with a claim; a swallowing listener that returned false
      // lets the search go on.
      if (l->isSwallowTouches()) break;
    }
  }
}

// Phase 0 is moved, 1 ended, 2 cancelled; the last two also close the touch.
void EventDispatcher::deliverClaimed(Vec2 viewPoint, int phase) {
  if (!touchActive_) return;
  touch0_.previous_ = touch0_.location_;
  touch0_.location_ = viewPoint;
  std::vector<RefPtr<TouchListener>> listeners = claimed_;
  for (auto& l : listeners) {
    // Looser than isLive: a claimed touch is still finished for a listener that was disabled, or
    // whose owner left the scene, after the claim.
    if (!l->registered_ || !l->owner_) continue;
    Event event;
    if (phase == 0 && l->onTouchMoved) l->onTouchMoved(&touch0_, &event);
    if (phase == 1 && l->onTouchEnded) l->onTouchEnded(&touch0_, &event);
    if (phase == 2 && l->onTouchCancelled) l->onTouchCancelled(&touch0_, &event);
  }
  if (phase != 0) {
    claimed_.clear();
    touchActive_ = false;
  }
}

void EventDispatcher::dispatchTouchMoved(Vec2 viewPoint) { deliverClaimed(viewPoint, 0); }
void EventDispatcher::dispatchTouchEnded(Vec2 viewPoint) { deliverClaimed(viewPoint, 1); }
void EventDispatcher::dispatchTouchCancelled(Vec2 viewPoint) { deliverClaimed(viewPoint, 2); }

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
  if (!enabled_) return;
  std::vector<RefPtr<KeyboardListener>> listeners = keyboard_;
  for (auto& l : listeners) {
    Event event;
    if (isLive(l.get()) && l->onKeyPressed) l->onKeyPressed(key, &event);
  }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
  if (!enabled_) return;
  std::vector<RefPtr<KeyboardListener>> listeners = keyboard_;
  for (auto& l : listeners) {
    Event event;
    if (isLive(l.get()) && l->onKeyReleased) l->onKeyReleased(key, &event);
  }
}

}  // namespace eng
