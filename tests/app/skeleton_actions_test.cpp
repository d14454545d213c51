// The two skeleton actions, in sequences on the virtual clock, on the
// engine's fixture skeleton (a body bone carrying a 40 x 20 body; "walk" moves
// it 30 to the right over 2 s, "blink" keys only the eye slot).
#include <string>

#include "AddAnimation.h"
#include "SetAnimation.h"
#include "core/actions/action.h"
#include "skeleton/skeleton_node.h"
#include "tests/support/engine_fixture.h"

namespace {

class SkeletonActionsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    skeleton = eng::SkeletonNode::create(testing_support::fixturePath("skeleton/tiny.json"),
                                         testing_support::fixturePath("skeleton/tiny.atlas"));
    ASSERT_NE(skeleton, nullptr);
    scene->addChild(skeleton);
    // The actions run on another node: the skeleton is only their subject.
    runner = eng::Node::create();
    scene->addChild(runner);
  }
  static std::string current(eng::SkeletonNode* s, int track) {
    eng::TrackEntry* e = s->getCurrent(track);
    return e ? e->animationName() : "";
  }
  eng::SkeletonNode* skeleton = nullptr;
  eng::Node* runner = nullptr;
};

TEST_F(SkeletonActionsTest, SetAnimationResetsThePoseAndReplacesTrackOneWhenTheSequenceReachesIt) {
  skeleton->setAnimation(0, "walk", false);
  skeleton->setAnimation(1, "hop", false);
  runUntil(2.5);  // both have ended and hold their last frames
  ASSERT_NEAR(skeleton->getBoundingBox().minX(), 10, 0.5f);
  runner->runAction(eng::Sequence::make(eng::DelayTime::create(0.5f), SetAnimation::create(skeleton, "blink", true)));
  runUntil(2.9);
  EXPECT_EQ(current(skeleton, 1), "");
  runUntil(3.1);
  EXPECT_EQ(current(skeleton, 1), "blink");
  EXPECT_TRUE(skeleton->getCurrent(1)->loop());
  EXPECT_EQ(skeleton->getCurrent(1)->next(), nullptr);
  // Back in the setup pose: the body is no longer walked to the right.
  EXPECT_NEAR(skeleton->getBoundingBox().minX(), -20, 0.5f);
  EXPECT_EQ(runner->getNumberOfRunningActions(), 0u);
}

TEST_F(SkeletonActionsTest, AddAnimationQueuesOnTrackOneBehindWhatPlays) {
  runner->runAction(eng::Sequence::make(AddAnimation::create(skeleton, "hop", false), eng::DelayTime::create(0.2f),
                                        AddAnimation::create(skeleton, "blink", true)));
  runUntil(0.1);
  // On an empty track the first one becomes current at once.
  EXPECT_EQ(current(skeleton, 1), "hop");
  EXPECT_EQ(skeleton->getCurrent(1)->next(), nullptr);
  runUntil(0.3);
  ASSERT_NE(skeleton->getCurrent(1)->next(), nullptr);
  EXPECT_EQ(skeleton->getCurrent(1)->next()->animationName(), "blink");
  EXPECT_FLOAT_EQ(skeleton->getCurrent(1)->next()->delay(), 0.0f);
  EXPECT_EQ(current(skeleton, 0), "");
  runUntil(1.2);  // hop lasts 1 s
  EXPECT_EQ(current(skeleton, 1), "blink");
}

TEST_F(SkeletonActionsTest, CopiesActOnTheSameSkeletonAndAMissingSkeletonIsHarmless) {
  auto* original = SetAnimation::create(skeleton, "hop", false);
  runner->runAction(static_cast<eng::IntervalAction*>(original->clone()));
  runner->runAction(SetAnimation::create(nullptr, "hop", false));
  runner->runAction(AddAnimation::create(nullptr, "hop", false));
  runUntil(0.05);
  EXPECT_EQ(current(skeleton, 1), "hop");
}

}  // namespace
