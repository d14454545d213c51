/*
 * Runs actions on nodes of a scene driven by a virtual clock and checks when they act and what
 * state they leave. Most tests start an action on a shared node, advance time with runUntil, then
 * read the node or a log of named, timestamped marks. Time moves in whole frames of 1/60 s, so
 * expected times carry an allowance of a frame or two. Final values such as opacity must be exact
 * or nearly so, whatever the frame count.
 */
#include <string>
#include <vector>

#include "core/actions/action.h"
#include "core/scene/node.h"
#include "core/scene/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

class ActionsTest : public testing_support::EngineTest {
 protected:
  // Created on first use and the same for the rest of the test, so several calls stack their
  // actions on one node.
  Node* node() {
    if (!node_) {
      node_ = Node::create();
      scene->addChild(node_);
    }
    return node_;
  }
  // Records the virtual time at which it is called.
  CallFunc* mark(const std::string& name) {
    // The name is captured by value because the callback runs frames later, when the argument is
    // gone.
    return CallFunc::create([this, name] { log.push_back({name, director().time()}); });
  }
  struct Mark {
    std::string name;
    double t;
  };
  std::vector<Mark> log;
  Node* node_ = nullptr;
};

// An interval action that counts its hooks, as app code subclasses it.
class Probe : public IntervalAction {
 public:
  static Probe* create(float d) {
    auto* p = new Probe();
    p->initWithDuration(d);
    p->autorelease();
    return p;
  }
  // Each lifecycle hook calls the base class as well; the counters are added on top and do not
  // replace its work.
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    ++starts;
  }
  void update(float t) override {
    ++updates;
    last = t;
  }
  void stop() override {
    IntervalAction::stop();
    ++stops;
  }
  int starts = 0, updates = 0, stops = 0;
  // Outside the 0 to 1 range of progress, so it tells "never updated" from an update at 0.
  float last = -1;
};

TEST_F(ActionsTest, SequenceRunsMembersInTurnOnTheVirtualClock) {
  node()->runAction(Sequence::make(mark("a"), DelayTime::create(0.5f), mark("b"), DelayTime::create(1.0f), mark("c")));
  runUntil(2.0);
  ASSERT_EQ(log.size(), 3u);
  // The first frame after runAction starts the clock; a zero-duration member
  // runs in the frame its predecessor ends.
  EXPECT_NEAR(log[0].t, 1 / 60.0, 1e-6);
  EXPECT_NEAR(log[1].t, 0.5 + 1 / 60.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(log[2].t, 1.5 + 1 / 60.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroDurationMemberIsUpdatedExactlyOnceAndHooksRunInTurn) {
  // Kept past the sequence's end, which releases its members.
  RefPtr<Probe> instant = Probe::create(0);
  RefPtr<Probe> timed = Probe::create(0.25f);
  // The unnamed third probe keeps the timed one from being last, so its stop must come from the
  // step to the next member.
  node()->runAction(Sequence::make(instant.get(), timed.get(), Probe::create(0)));
  runUntil(1.0);
  EXPECT_EQ(instant->starts, 1);
  EXPECT_EQ(instant->updates, 1);
  EXPECT_EQ(instant->stops, 1);
  // A member without duration gets its one update at full progress, so code in update that acts on
  // reaching 1 still runs.
  EXPECT_FLOAT_EQ(instant->last, 1.0f);
  EXPECT_EQ(timed->starts, 1);
  EXPECT_EQ(timed->stops, 1);
  EXPECT_FLOAT_EQ(timed->last, 1.0f);
  // A quarter of a second at 60 frames per second is 15 frames.
  EXPECT_GE(timed->updates, 15);
}

// Ticks fall about 0.2, 0.4 and 0.6 s in, so first and last lie 0.4 s apart. Running on to 2 s
// would reveal a fourth.
TEST_F(ActionsTest, RepeatRunsItsInnerActionTheGivenNumberOfTimes) {
  node()->runAction(Repeat::create(Sequence::make(DelayTime::create(0.2f), mark("tick")), 3));
  runUntil(2.0);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NEAR(log[2].t - log[0].t, 0.4, 1.0 / 60 + 1e-6);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingUntilStopped) {
  // runAction returns the action, which serves as the handle for stopAction below.
  Action* forever = node()->runAction(RepeatForever::create(Sequence::make(DelayTime::create(0.1f), mark("tick"))));
  runUntil(1.0);
  // Ten periods fit into the second; nine leaves room for the starting frame and for rounding to
  // frames.
  EXPECT_GE(log.size(), 9u);
  EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
  node()->stopAction(forever);
  size_t n = log.size();
  runUntil(2.0);
  EXPECT_EQ(log.size(), n);
  EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

// One mark is due in the first frame and the other at about 0.5 s; stopping at 0.2 s falls between
// them, and the rest of the second shows that nothing fires late.
TEST_F(ActionsTest, StoppingEarlyDoesNotRunTheRest) {
  node()->runAction(Sequence::make(DelayTime::create(0.5f), mark("late")));
  node()->runAction(mark("soon"));
  runUntil(0.2);
  node()->stopAllActions();
  runUntil(1.0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].name, "soon");
}

TEST_F(ActionsTest, FadesEndOnTheExactOpacity) {
  // Odd durations and frame counts must still land on the integer target.
  struct Case {
    float duration;
    uint8_t from, to;
  } cases[] = {{0.3f, 255, 254}, {0.7f, 254, 255}, {0.13f, 250, 255}, {1.0f, 0, 255}, {0.45f, 255, 0}};
  for (const Case& c : cases) {
    node()->setOpacity(c.from);
    node()->runAction(FadeTo::create(c.duration, c.to));
    // The extra 0.1 s covers the starting frame and the last partial one.
    runUntil(director().time() + c.duration + 0.1);
    EXPECT_EQ(node()->getOpacity(), c.to) << "duration " << c.duration;
  }
  // A fade over a single step is the hardest case: any progress short of 1, cut to an integer,
  // would leave 254.
  node()->setOpacity(254);
  node()->runAction(FadeIn::create(0.37f));
  runUntil(director().time() + 0.5);
  EXPECT_EQ(node()->getOpacity(), 255);
  node()->runAction(FadeOut::create(0.37f));
  runUntil(director().time() + 0.5);
  EXPECT_EQ(node()->getOpacity(), 0);
}

// From (100, 100), MoveBy adds 50 to x while MoveTo adds 100 to y, ending at (150, 200). MoveTo
// must apply only its own share, or it would pull x back to 100. At 0.75 s the short members are
// done, but the mark still waits for the 1 s one.
TEST_F(ActionsTest, SpawnEndsWithItsLongestMemberAndMovesStack) {
  node()->setPosition(100, 100);
  node()->runAction(Sequence::make(
      Spawn::make(ScaleTo::create(0.5f, 2.0f, 3.0f), MoveBy::create(1.0f, {50, 0}), MoveTo::create(0.5f, {100, 200})),
      mark("done")));
  runUntil(0.75);
  EXPECT_FLOAT_EQ(node()->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(node()->getScaleY(), 3.0f);
  EXPECT_TRUE(log.empty());
  runUntil(1.5);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NEAR(node()->getPositionX(), 150, 1e-3);
  EXPECT_NEAR(node()->getPositionY(), 200, 1e-3);
}

TEST_F(ActionsTest, JumpReturnsToItsLineAndShowHideToggle) {
  node()->setPosition(0, 0);
  node()->runAction(Sequence::make(Hide::create(), JumpBy::create(0.6f, {30, 0}, 40, 2), Show::create()));
  // Two jumps in 0.6 s take 0.3 s each, so this is near the top of the first.
  runUntil(0.15);
  EXPECT_FALSE(node()->isVisible());
  EXPECT_GT(node()->getPositionY(), 10);
  runUntil(1.0);
  EXPECT_TRUE(node()->isVisible());
  EXPECT_NEAR(node()->getPositionX(), 30, 1e-3);
  EXPECT_NEAR(node()->getPositionY(), 0, 1e-3);
}

// About 0.25 s of the delay has passed at the pause, so 0.25 s remain after resuming at 2 s: the
// mark is due near 2.25, with the paused time not counted.
TEST_F(ActionsTest, PausedNodeHoldsItsActionsAndResumes) {
  node()->runAction(Sequence::make(DelayTime::create(0.5f), mark("x")));
  runUntil(0.25);
  node()->pause();
  runUntil(2.0);
  EXPECT_TRUE(log.empty());
  node()->resume();
  runUntil(2.3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NEAR(log[0].t, 2.25, 2.0 / 60 + 1e-6);
}

TEST_F(ActionsTest, FrameAnimationShowsEachPicture) {
  testing_support::writeSolidPng(dir.file("f1.png"), 4, 4, 255, 0, 0);
  testing_support::writeSolidPng(dir.file("f2.png"), 8, 6, 0, 255, 0);
  Sprite* s = Sprite::create("f1.png");
  ASSERT_NE(s, nullptr);
  scene->addChild(s);
  s->runAction(Animate::create({"f1.png", "f2.png"}, 0.2f));
  // With 0.2 s per picture, 0.3 s lies in the middle of the second one. The two files differ in
  // size, so the content size shows that the sprite took over the new picture's dimensions too.
  runUntil(0.3);
  EXPECT_EQ(s->fileName(), "f2.png");
  EXPECT_FLOAT_EQ(s->getContentSize().width, 8);
}

}  // namespace
