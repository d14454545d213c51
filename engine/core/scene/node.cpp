/*
 * Implements the scene tree: ownership of children, transforms, and entering and leaving the
 * running scene. A parent holds references to its children, while a child points back with a plain
 * pointer. Actions, timers and input listeners live in the Director's services, keyed by the node,
 * so this code passes them on with the node's paused state and withdraws them when the node dies.
 * Entering the scene resumes a node and leaving pauses it.
 */
#include "core/scene/node.h"

#include <algorithm>
#include <cmath>

#include "core/actions/action.h"
#include "core/actions/action_manager.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "scheduler/scheduler.h"

namespace eng {

namespace {
// Shared by all nodes and only counted up, so a child added later has a higher number than its
// earlier siblings.
uint64_t gInsertionCounter = 0;
// Reserved for scheduleUpdate; unscheduleUpdate removes the timer found under this key.
const char* const kUpdateKey = "__update";
}  // namespace

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
  // A child may outlive this node through another reference, so its back pointer is cleared. The
  // services below know this node by plain pointer and must forget it too.
  for (auto& child : children_) child->parent_ = nullptr;
  Director& director = Director::instance();
  director.actionManager().forgetTarget(this);
  director.scheduler().unscheduleAllForTarget(this);
  for (auto& listener : listeners_) director.eventDispatcher().removeListener(listener.get());
}

// Nothing is re-sorted here; sortedChildren reads the value on its next call.
void Node::setLocalZOrder(int z) { localZ_ = z; }

void Node::addChild(Node* child, int localZ, int tag) {
  if (!child || child == this) return;
  if (child->parent_) child->removeFromParent(false);
  child->localZ_ = localZ;
  child->tag_ = tag;
  child->parent_ = this;
  child->insertion_ = ++gInsertionCounter;
  children_.emplace_back(child);
  // Comes after linking, so onEnter already sees the parent. Under a parent that is not running,
  // the child enters later through the parent's onEnter.
  if (running_) child->onEnter();
}

void Node::detachChild(Node* child, bool doCleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // The list may hold the last reference; this one keeps the child alive through its exit, cleanup
  // and the erase.
  RefPtr<Node> keep(child);
  if (running_) child->onExit();
  if (doCleanup) child->cleanup();
  child->parent_ = nullptr;
  // Searched again because onExit or cleanup may have changed the list and made the first iterator
  // invalid.
  children_.erase(std::find(children_.begin(), children_.end(), child));
}

void Node::removeChild(Node* child, bool doCleanup) { detachChild(child, doCleanup); }

void Node::removeChildByTag(int tag, bool doCleanup) {
  if (Node* child = getChildByTag(tag)) detachChild(child, doCleanup);
}

// Last added goes first. The list is read afresh each round, as an exit handler may change it.
void Node::removeAllChildren(bool doCleanup) {
  while (!children_.empty()) detachChild(children_.back().get(), doCleanup);
}

void Node::removeFromParent(bool doCleanup) {
  if (parent_) parent_->detachChild(this, doCleanup);
}

// Looks at direct children only; when several share a tag, the one added first is returned.
Node* Node::getChildByTag(int tag) const {
  for (const auto& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
  std::vector<Node*> sorted;
  sorted.reserve(children_.size());
  for (const auto& child : children_) sorted.push_back(child.get());
  // Children numbered 5, 6 and 7 with z-orders 1, 0 and 0 come out as 6, 7, 5. Global z-order
  // plays no part here.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->insertion_ < b->insertion_;
  });
  return sorted;
}

Affine Node::nodeToParentTransform() const {
  const float ax = anchor_.x * contentSize_.width;
  const float ay = anchor_.y * contentSize_.height;
  // Rotation is clockwise in degrees; the math below is counter-clockwise.
  const float radians = -rotation_ * static_cast<float>(M_PI) / 180.0f;
  const float cs = std::cos(radians), sn = std::sin(radians);
  // At 90 degrees and scale 1, cs is 0 and sn is -1, so the x axis turns to (0, -1): down, which
  // is clockwise with y up.
  Affine rotateScale{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, 0, 0};
  Affine toAnchor{1, 0, 0, 1, -ax, -ay};
  Affine place{1, 0, 0, 1, position_.x, position_.y};
  if (ignoreAnchor_) place = place * Affine{1, 0, 0, 1, ax, ay};
  // Applied right to left: anchor to the origin, scale and rotate, then place. For a 100x40 node
  // at (200, 100) with a centred anchor, unscaled and unrotated, corner (0, 0) goes to (-50, -20),
  // then (150, 80). With the anchor ignored, the extra (50, 20) puts that corner at (200, 100).
  return place * rotateScale * toAnchor;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  // Each ancestor multiplies from the left, so the nearest parent is applied first and the root
  // last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

void Node::onEnter() {
  // Set before the children enter, so a child added by one of their handlers is entered at once by
  // addChild.
  running_ = true;
  resume();
  // Copy: a child's onEnter may add or remove siblings.
  std::vector<RefPtr<Node>> children = children_;
  for (auto& child : children) {
    // Skips children that an earlier handler removed or that have already entered.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

// Children leave first, while this node still counts as running. Actions and timers are only
// paused; cleanup is what removes them.
void Node::onExit() {
  std::vector<RefPtr<Node>> children = children_;
  for (auto& child : children) {
    if (child->running_) child->onExit();
  }
  pause();
  running_ = false;
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  std::vector<RefPtr<Node>> children = children_;
  for (auto& child : children) child->cleanup();
}

// The paused state goes along, so an action given before the node enters the scene waits for
// resume.
Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  Director::instance().actionManager().addAction(action, this, paused_);
  return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return Director::instance().actionManager().numberOfRunningActions(this);
}

void Node::schedule(TimerCallback callback, const std::string& key, float interval, unsigned repeat, float delay) {
  Director::instance().scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, paused_);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
  Director::instance().scheduler().schedule(std::move(callback), this, key, 0, 0, delay, paused_);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return Director::instance().scheduler().isScheduled(key, this); }

void Node::scheduleUpdate() {
  // The timer captures a plain this, which the destructor's unscheduling covers. update is
  // virtual, so a subclass's override is called.
  schedule([this](float dt) { update(dt); }, kUpdateKey, 0, Scheduler::kRepeatForever, 0);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::pause() {
  // Remembered as well as passed on, so that actions and timers added later also start paused.
  paused_ = true;
  Director::instance().scheduler().pauseTarget(this);
  Director::instance().actionManager().pauseTarget(this);
}

// onEnter calls this unconditionally, so a pause made before entering the scene does not last past
// entry.
void Node::resume() {
  paused_ = false;
  Director::instance().scheduler().resumeTarget(this);
  Director::instance().actionManager().resumeTarget(this);
}

void Node::addTouchListener(TouchListener* listener) {
  if (!listener) return;
  // Kept so the destructor can unregister it. Leaving the scene does not unregister it; the
  // dispatcher passes over it until the node runs again.
  listeners_.emplace_back(listener);
  Director::instance().eventDispatcher().addTouchListener(listener, this);
}

void Node::addKeyboardListener(KeyboardListener* listener) {
  if (!listener) return;
  listeners_.emplace_back(listener);
  Director::instance().eventDispatcher().addKeyboardListener(listener, this);
}

}  // namespace eng
