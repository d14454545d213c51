/*
 * Changes nodes over time: advance() adds the frame's time and turns it into a fraction t for
 * update(), which acts on the target. Sequences and repeats drive their members through the same
 * advance() and pass on the time it returns past a member's end, so no part of a frame is lost
 * between members. startWithTarget() has to come before the first advance, since it resets
 * progress and records the node's starting values. The create() functions return autoreleased
 * objects, so whoever keeps one must retain it.
 */
#include "core/actions/action.h"

#include <algorithm>
#include <cmath>

#include "core/scene/node.h"
#include "core/scene/sprite.h"

namespace eng {

namespace {
// Seconds by which an action may fall short of its end and still count as done, so that rounding
// in the summed frame times does not cost an extra frame.
constexpr double kSlack = 1e-6;

template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}
}  // namespace

// A negative duration becomes 0, which makes the action instant.
bool IntervalAction::initWithDuration(float duration) {
  duration_ = std::max(0.0f, duration);
  return true;
}

void IntervalAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

// With a duration of 0.5, 0.4 elapsed and a dt of 0.3, this calls update(1) and returns 0.2. An
// instant action returns the whole dt, so what follows it in a sequence loses no time.
double IntervalAction::advance(double dt) {
  elapsed_ += dt;
  if (duration_ <= 0 || elapsed_ + kSlack >= duration_) {
    update(1.0f);
    done_ = true;
    // An end reached through kSlack leaves a tiny negative difference; the clamp keeps it from
    // looking like the -1 of a running action.
    return std::max(0.0, elapsed_ - duration_);
  }
  update(static_cast<float>(elapsed_ / duration_));
  return -1;
}

// ---- Sequence

Sequence* Sequence::create(std::vector<IntervalAction*> actions) {
  auto* seq = new Sequence();
  float total = 0;
  for (IntervalAction* a : actions) {
    if (!a) continue;
    // Null entries are skipped, so callers may pass optional members; the list holds a reference
    // to each of the others.
    seq->actions_.emplace_back(a);
    total += a->getDuration();
  }
  seq->initWithDuration(total);
  return autoreleased(seq);
}

// Only the first member starts here. Later ones start when their turn comes, because they read the
// node's position, scale or opacity at that moment and must see what earlier members left.
void Sequence::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  index_ = 0;
  currentStarted_ = false;
  if (!actions_.empty()) {
    actions_[0]->startWithTarget(target);
    currentStarted_ = true;
  }
}

void Sequence::stop() {
  // Members before index_ were stopped by advance() and those after it never started, so only the
  // current one may need stopping.
  if (index_ < actions_.size() && currentStarted_) actions_[index_]->stop();
  IntervalAction::stop();
}

// One call can finish several members. With durations of 0.5 and 1 and a dt of 0.7, the first ends
// with 0.2 left over, and the second starts and advances by that 0.2 in the same frame.
double Sequence::advance(double dt) {
  elapsed_ += dt;
  double remaining = dt;
  while (index_ < actions_.size()) {
    IntervalAction* current = actions_[index_].get();
    if (!currentStarted_) {
      current->startWithTarget(target_);
      currentStarted_ = true;
    }
    double left = current->advance(remaining);
    if (!current->isDone()) return -1;
    current->stop();
    ++index_;
    currentStarted_ = false;
    remaining = left;
  }
  done_ = true;
  return std::max(0.0, remaining);
}

Action* Sequence::clone() const {
  std::vector<IntervalAction*> copies;
  // Each member is cloned, as an action holds its own progress and target and cannot be shared by
  // two sequences. A member whose clone() gives null is dropped by create().
  for (const auto& a : actions_) copies.push_back(static_cast<IntervalAction*>(a->clone()));
  return create(copies);
}

// ---- Spawn

Spawn* Spawn::create(std::vector<IntervalAction*> actions) {
  auto* spawn = new Spawn();
  float longest = 0;
  for (IntervalAction* a : actions) {
    if (!a) continue;
    spawn->actions_.emplace_back(a);
    longest = std::max(longest, a->getDuration());
  }
  spawn->initWithDuration(longest);
  return autoreleased(spawn);
}

void Spawn::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  for (auto& a : actions_) a->startWithTarget(target);
}

// advance() stops members as they finish, so this leaves those alone and stops each one just once.
void Spawn::stop() {
  for (auto& a : actions_) {
    if (!a->isDone()) a->stop();
  }
  IntervalAction::stop();
}

// Every unfinished member gets the full dt, since they run side by side. The time left over is
// measured from the longest duration, not from the member that happened to end last in the loop.
double Spawn::advance(double dt) {
  elapsed_ += dt;
  bool all = true;
  for (auto& a : actions_) {
    if (a->isDone()) continue;
    a->advance(dt);
    if (a->isDone())
      a->stop();
    else
      all = false;
  }
  if (!all) return -1;
  done_ = true;
  return std::max(0.0, elapsed_ - duration_);
}

Action* Spawn::clone() const {
  std::vector<IntervalAction*> copies;
  for (const auto& a : actions_) copies.push_back(static_cast<IntervalAction*>(a->clone()));
  return create(copies);
}

// ---- Repeat

Repeat* Repeat::create(IntervalAction* inner, unsigned times) {
  auto* r = new Repeat();
  r->inner_ = inner;
  // At least one pass is run, even when times is 0.
  r->times_ = std::max(1u, times);
  r->initWithDuration(inner ? inner->getDuration() * static_cast<float>(r->times_) : 0);
  return autoreleased(r);
}

void Repeat::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  count_ = 0;
  if (inner_) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (inner_ && !inner_->isDone()) inner_->stop();
  IntervalAction::stop();
}

// Carries the time left from one pass into the next: an inner duration of 0.5 and a dt of 0.7 end
// the first pass and put the second at 0.2. An instant inner action runs all its passes in a
// single call.
double Repeat::advance(double dt) {
  elapsed_ += dt;
  if (!inner_) {
    done_ = true;
    // With nothing to repeat, the whole dt is handed on.
    return dt;
  }
  double remaining = dt;
  while (true) {
    double left = inner_->advance(remaining);
    if (!inner_->isDone()) return -1;
    inner_->stop();
    if (++count_ >= times_) break;
    inner_->startWithTarget(target_);
    remaining = left;
  }
  done_ = true;
  return std::max(0.0, elapsed_ - duration_);
}

Action* Repeat::clone() const {
  return create(inner_ ? static_cast<IntervalAction*>(inner_->clone()) : nullptr, times_);
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(IntervalAction* inner) {
  auto* r = new RepeatForever();
  r->inner_ = inner;
  return autoreleased(r);
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!inner_) return;
  double remaining = dt;
  // A zero-duration inner action runs once per frame, never in a tight loop.
  const bool instant = inner_->getDuration() <= 0;
  while (true) {
    double left = inner_->advance(remaining);
    if (!inner_->isDone()) return;
    // The inner action is restarted before any return, so the next frame always finds it started.
    // Time left over is spent at once, which keeps a loop from drifting behind the clock.
    inner_->stop();
    inner_->startWithTarget(target_);
    if (instant || left <= 0) return;
    remaining = left;
  }
}

Action* RepeatForever::clone() const {
  return create(inner_ ? static_cast<IntervalAction*>(inner_->clone()) : nullptr);
}

// ---- Basic actions

DelayTime* DelayTime::create(float duration) {
  auto* a = new DelayTime();
  a->initWithDuration(duration);
  return autoreleased(a);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* a = new ScaleTo();
  a->initWithDuration(duration);
  a->endX_ = scaleX;
  a->endY_ = scaleY;
  return autoreleased(a);
}

// The starting scale is read here and not in create(), because the node may change before the
// action's turn comes. target must not be null.
void ScaleTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  // Sets the end values directly, so that interpolation rounding cannot leave the scale slightly
  // off.
  if (t >= 1.0f) {
    target_->setScaleX(endX_);
    target_->setScaleY(endY_);
    return;
  }
  target_->setScaleX(startX_ + (endX_ - startX_) * t);
  target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
  auto* a = new MoveBy();
  a->initWithDuration(duration);
  a->delta_ = delta;
  return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

// Any gap between the current position and previous_ was made by something else, and is added to
// start_ so that it survives. If this action put x at 5 and another moved it to 7, start_ shifts
// by 2 and the next position includes it.
void MoveBy::placeAt(Vec2 offset) {
  if (!target_) return;
  Vec2 current = target_->getPosition();
  start_ = start_ + (current - previous_);
  Vec2 next = start_ + offset;
  target_->setPosition(next);
  previous_ = next;
}

void MoveBy::update(float t) { placeAt(delta_ * t); }

MoveTo* MoveTo::create(float duration, Vec2 position) {
  auto* a = new MoveTo();
  a->initWithDuration(duration);
  a->end_ = position;
  return autoreleased(a);
}

// The displacement is known only once the node's position is, so it is worked out anew at each
// start. It leads to end_ unless something else moves the node meanwhile.
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  auto* a = new JumpBy();
  a->initWithDuration(duration);
  a->delta_ = delta;
  a->height_ = height;
  a->jumps_ = std::max(1, jumps);
  return autoreleased(a);
}

// phase runs from 0 to 1 within each jump, and 4 * phase * (1 - phase) is a parabola that peaks at
// 1 halfway. With 2 jumps and a height of 40, t = 0.125 gives phase 0.25 and a lift of 30, and t =
// 0.25 gives the full 40.
void JumpBy::update(float t) {
  float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
  if (t >= 1.0f) phase = 0;  // lands exactly
  float lift = height_ * 4 * phase * (1 - phase);
  placeAt(Vec2(delta_.x * t, delta_.y * t + lift));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* a = new FadeTo();
  a->initWithDuration(duration);
  a->to_ = opacity;
  return autoreleased(a);
}

// Fades begin at the node's current opacity, for FadeIn and FadeOut too: a node already at 255
// shows no change under FadeIn.
void FadeTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  if (t >= 1.0f) {
    target_->setOpacity(to_);
    return;
  }
  float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
  // Rounds to the nearest step instead of cutting off: 255 to 0 at t = 0.5 is 127.5, stored as
  // 128.
  target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
  auto* a = new FadeIn();
  a->initWithDuration(duration);
  a->to_ = 255;
  return autoreleased(a);
}

FadeOut* FadeOut::create(float duration) {
  auto* a = new FadeOut();
  a->initWithDuration(duration);
  a->to_ = 0;
  return autoreleased(a);
}

// The duration stays at its default of 0, so the first advance() calls update() once and ends the
// action.
Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* a = new CallFunc();
  a->fn_ = std::move(fn);
  return autoreleased(a);
}

void CallFunc::update(float) {
  if (fn_) fn_();
}

Animate* Animate::create(std::vector<std::string> frames, float delayPerFrame) {
  auto* a = new Animate();
  a->frames_ = std::move(frames);
  a->delay_ = std::max(0.0f, delayPerFrame);
  a->initWithDuration(a->delay_ * static_cast<float>(a->frames_.size()));
  return autoreleased(a);
}

void Animate::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // No frame index equals -1, so the first update after each start sets a texture, even when the
  // last run ended on the same frame.
  shown_ = -1;
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || frames_.empty()) return;
  int n = static_cast<int>(frames_.size());
  // Each frame covers an equal share of t. With 4 frames, t = 0.6 picks index 2; t = 1 would give
  // 4, one past the end, hence the min.
  int frame = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
  // The texture is set only when the frame changes, not on every update.
  if (frame != shown_) {
    shown_ = frame;
    sprite->setTexture(frames_[static_cast<size_t>(frame)]);
  }
}

}  // namespace eng
