/*
 * Checks when timers, per-frame updates and actions run, measured on the director's own clock.
 * Callbacks made by record() append the director's time to the shared list fired, and a test then
 * compares that list with the expected times. runUntil() takes an absolute time on that clock, so
 * tests that begin later add to director().time(). Timers fire on frames, so most times are
 * compared with a tolerance of a frame or two.
 */
#include <string>
#include <vector>

#include "base/main_queue.h"
#include "core/actions/action.h"
#include "core/scene/node.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

class TimersTest : public testing_support::EngineTest {
 protected:
  Node* addNode() {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
  }
  std::vector<double> fired;
  // Stores the time of the run and ignores the elapsed time passed in. The callback points at the
  // fixture, and all such callbacks write to the same list.
  Node::TimerCallback record() {
    return [this](float) { fired.push_back(director().time()); };
  }
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(TimersTest, OneShotFiresOnceAfterItsDelay) {
  Node* n = addNode();
  n->scheduleOnce(record(), 1.5f, "once");
  runUntil(5.0);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 1.5, kFrame + 1e-6);
  EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(TimersTest, RepeatingTimerHonoursFirstDelayIntervalAndCount) {
  Node* n = addNode();
  // The count is the number of repeats after the first run, so 2 gives three runs, and the last
  // argument delays the first of them.
  n->schedule(record(), "rep", 0.5f, 2, 1.0f);  // three runs: 1.0, 1.5, 2.0
  runUntil(5.0);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_NEAR(fired[0], 1.0, kFrame + 1e-6);
  EXPECT_NEAR(fired[1], 1.5, kFrame + 1e-6);
  EXPECT_NEAR(fired[2], 2.0, kFrame + 1e-6);
}

TEST_F(TimersTest, RepeatingTimerDoesNotDriftOverManyIntervals) {
  Node* n = addNode();
  n->schedule(record(), "rep", 0.1f);
  // The extra half frame lets the run due at 10.0 happen whatever the rounding. An interval
  // stretched to seven frames would give only 85 runs in these 600 frames.
  runUntil(10.0 + kFrame / 2);
  // 0.1 s is six frames exactly; a drifting timer loses runs over 100 intervals.
  EXPECT_EQ(fired.size(), 100u);
}

TEST_F(TimersTest, EveryFrameUpdateAndCancel) {
  struct Counter : Node {
    int frames = 0;
    void update(float) override { ++frames; }
  };
  auto* c = new Counter();
  // Hands the reference from new to the pool; the scene's own reference keeps the node alive once
  // the frame ends.
  c->autorelease();
  scene->addChild(c);
  c->scheduleUpdate();
  director().stepFrames(10);
  EXPECT_EQ(c->frames, 10);
  c->unscheduleUpdate();
  director().stepFrames(10);
  EXPECT_EQ(c->frames, 10);

  Node* n = addNode();
  n->schedule(record(), "cancel-me", 0.2f);
  runUntil(director().time() + 0.5);
  n->unschedule("cancel-me");
  size_t before = fired.size();
  runUntil(director().time() + 1.0);
  EXPECT_EQ(fired.size(), before);
  // Half a second at 0.2 s intervals holds the runs at 0.2 and 0.4, which proves that the timer
  // worked before it was cancelled.
  EXPECT_EQ(before, 2u);
}

TEST_F(TimersTest, PauseHoldsProgressAndResumeContinues) {
  Node* n = addNode();
  n->scheduleOnce(record(), 1.0f, "once");
  runUntil(0.5);
  n->pause();
  runUntil(3.0);
  EXPECT_TRUE(fired.empty());
  n->resume();
  runUntil(4.0);
  ASSERT_EQ(fired.size(), 1u);
  // Half of the delay had passed before the pause, so the other half runs from 3.0. Stopping and
  // firing can each be a frame off, hence two frames of tolerance.
  EXPECT_NEAR(fired[0], 3.5, 2 * kFrame + 1e-6);
}

TEST_F(TimersTest, TimersAndActionsAreHeldUntilTheNodeIsInTheRunningScene) {
  Node* n = Node::create();
  // Without a parent the node would die at the end of the first frame. The reference is given back
  // once the scene holds it.
  n->retain();
  n->scheduleOnce(record(), 0.5f, "held");
  n->runAction(Sequence::make(DelayTime::create(0.5f), CallFunc::create([this] { fired.push_back(-1); })));
  runUntil(3.0);
  EXPECT_TRUE(fired.empty());
  scene->addChild(n);
  n->release();
  runUntil(3.0 + 0.5 + 2 * kFrame);
  ASSERT_EQ(fired.size(), 2u);
  // The timer adds its time and the action adds -1. Their order within the frame is left open, so
  // the positive entry is the one compared.
  EXPECT_NEAR(fired[0] > 0 ? fired[0] : fired[1], 3.5, 2 * kFrame + 1e-6);
}

TEST_F(TimersTest, RemovingANodeWithCleanupCancelsItsTimers) {
  Node* n = addNode();
  n->schedule(record(), "rep", 0.1f);
  runUntil(0.35);
  n->removeFromParent(true);
  size_t before = fired.size();
  runUntil(2.0);
  EXPECT_EQ(fired.size(), before);
}

// A one-shot of 0.5 s started during a frame, from a timer, from an action's
// call-back or from a task handed over from another thread, fires 0.5 s after
// that frame's time: the frame it was started in does not count.
TEST_F(TimersTest, TimerStartedDuringAFrameCountsFromThatFramesTime) {
  for (const char* from : {"timer", "action", "handed-over task"}) {
    SCOPED_TRACE(from);
    fired.clear();
    Node* n = addNode();
    double startedAt = -1;
    // startedAt is captured by reference and belongs to this pass of the loop, so the call has to
    // happen within the pass. 2 s leave room for an outer delay of 0.5 and the inner 0.5.
    auto start = [this, n, &startedAt] {
      startedAt = director().time();
      n->scheduleOnce(record(), 0.5f, "inner");
    };
    const std::string source = from;
    if (source == "timer") n->scheduleOnce([start](float) { start(); }, 0.5f, "outer");
    if (source == "action") n->runAction(Sequence::make(DelayTime::create(0.5f), CallFunc::create(start)));
    if (source == "handed-over task") MainQueue::instance().post(start);
    runUntil(director().time() + 2.0);
    ASSERT_EQ(fired.size(), 1u);
    // Much tighter than a frame on purpose: counting the starting frame as well would shift the
    // result by 1/60, about 0.017.
    EXPECT_NEAR(fired[0] - startedAt, 0.5, 1e-6);
  }
}

}  // namespace
