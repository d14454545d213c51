#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/ref.h"

namespace eng {

class Node;

// An action runs on a target node. The action manager starts it when it is
// run, steps it every frame while its target is not paused, and stops and
// removes it when it is done. Removing an action early (stopAllActions,
// cleanup) does not call stop(): only an action that reaches its end is stopped.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  // A fresh, not-started copy; nullptr when the action cannot be copied.
  virtual Action* clone() const { return nullptr; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

// An action with a duration. Subclasses override update(t), t in [0, 1], and
// may extend startWithTarget()/stop() (calling the base first).
class IntervalAction : public Action {
 public:
  bool initWithDuration(float duration);
  float getDuration() const { return duration_; }
  double getElapsed() const { return elapsed_; }

  void startWithTarget(Node* target) override;
  void step(float dt) override { advance(dt); }
  bool isDone() const override { return done_; }
  virtual void update(float /*t*/) {}

  // Advances by dt. Once the end is reached the action is done, and the time
  // left over past its end is returned (>= 0); while running, returns -1.
  // A zero-duration action is updated exactly once, with t = 1.
  virtual double advance(double dt);

 protected:
  float duration_ = 0;
  double elapsed_ = 0;
  bool done_ = false;
};

// Composites: members run in turn (Sequence), together (Spawn), or again (Repeat).
class Sequence : public IntervalAction {
 public:
  static Sequence* create(std::vector<IntervalAction*> actions);
  template <class... A>
  static Sequence* make(A*... actions) {
    return create({actions...});
  }
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  Action* clone() const override;

 private:
  std::vector<RefPtr<IntervalAction>> actions_;
  size_t index_ = 0;
  bool currentStarted_ = false;
};

class Spawn : public IntervalAction {
 public:
  static Spawn* create(std::vector<IntervalAction*> actions);
  template <class... A>
  static Spawn* make(A*... actions) {
    return create({actions...});
  }
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  Action* clone() const override;

 private:
  std::vector<RefPtr<IntervalAction>> actions_;
};

class Repeat : public IntervalAction {
 public:
  static Repeat* create(IntervalAction* inner, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  Action* clone() const override;

 private:
  RefPtr<IntervalAction> inner_;
  unsigned times_ = 1;
  unsigned count_ = 0;
};

class RepeatForever : public Action {
 public:
  static RepeatForever* create(IntervalAction* inner);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  Action* clone() const override;

 private:
  RefPtr<IntervalAction> inner_;
};

// Basic interval actions.
class DelayTime : public IntervalAction {
 public:
  static DelayTime* create(float duration);
  Action* clone() const override { return create(duration_); }
};

class ScaleTo : public IntervalAction {
 public:
  static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override { return create(duration_, endX_, endY_); }

 private:
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Moves stack: a move or jump adds its displacement to whatever else moves the
// node at the same time.
class MoveBy : public IntervalAction {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override { return create(duration_, delta_); }

 protected:
  // Puts the target at its start plus offset, plus whatever else moved it
  // since the last step.
  void placeAt(Vec2 offset);
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, Vec2 position);
  void startWithTarget(Node* target) override;
  Action* clone() const override { return create(duration_, end_); }

 private:
  Vec2 end_;
};

class JumpBy : public MoveBy {
 public:
  static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
  void update(float t) override;
  Action* clone() const override { return create(duration_, delta_, height_, jumps_); }

 private:
  float height_ = 0;
  int jumps_ = 1;
};

// Fades end exactly on their target opacity.
class FadeTo : public IntervalAction {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override { return create(duration_, to_); }

 protected:
  uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

// Instant actions: zero duration, act in their single update.
class Show : public IntervalAction {
 public:
  static Show* create();
  void update(float t) override;
  Action* clone() const override { return create(); }
};

class Hide : public IntervalAction {
 public:
  static Hide* create();
  void update(float t) override;
  Action* clone() const override { return create(); }
};

class CallFunc : public IntervalAction {
 public:
  static CallFunc* create(std::function<void()> fn);
  void update(float t) override;
  Action* clone() const override { return create(fn_); }

 private:
  std::function<void()> fn_;
};

// Frame animation: shows pictures in turn on a sprite, each for delayPerFrame.
class Animate : public IntervalAction {
 public:
  static Animate* create(std::vector<std::string> frames, float delayPerFrame);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Action* clone() const override { return create(frames_, delay_); }

 private:
  std::vector<std::string> frames_;
  float delay_ = 0;
  int shown_ = -1;
};

}  // namespace eng
