/*
 * Runs small skeletons through a live scene and checks what comes out: bounding boxes, bone and
 * slot values, track entries, log lines and screenshot pixels. A typical test loads the fixture
 * through addTiny, starts animations on numbered tracks, moves the engine clock on with runUntil
 * and then reads the pose. Times given to runUntil are points on the director's clock and not
 * durations, so a second animation in the same test starts from wherever the first wait stopped.
 * The last tests write their own broken files and count the log lines that loading them gives.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skeleton/skeleton_node.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

// The fixture skeleton (see docs/skeleton-format.md): a 40 x 20 body on a bone
// 10 up from the root, a head bone turned 90 degrees at (10, 20) on the body
// carrying a half-transparent hat (a stripped region) and an eye (a region
// stored turned). In the setup pose its attachments cover x -20..20, y 0..37.
class SkeletonTest : public testing_support::EngineTest {
 protected:
  // The files land in the test's own directory under bare names, which is how the tests pass them
  // to SkeletonNode::create. A test can therefore overwrite or add files there without touching
  // the shared fixture.
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* f : {"tiny.json", "tiny.atlas", "tiny.png"})
      std::filesystem::copy_file(testing_support::fixturePath(std::string("skeleton/") + f), dir.file(f));
  }

  // Gives null when loading fails, so callers assert on the result before using it. The node joins
  // the scene here because its animations stand still outside a running one.
  SkeletonNode* addTiny(float scale = 1) {
    SkeletonNode* node = SkeletonNode::create("tiny.json", "tiny.atlas", scale);
    if (node) scene->addChild(node);
    return node;
  }

  // Replaces a file that already has this name. The stream is a temporary that closes at the end
  // of the statement, so the text is on disk before the next load.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }

  // Takes the left and bottom edges, then width and height, and checks the four apart so that a
  // failure shows which one is off.
  static void expectRect(const Rect& r, float x, float y, float w, float h, float tolerance = 0.01f) {
    EXPECT_NEAR(r.minX(), x, tolerance);
    EXPECT_NEAR(r.minY(), y, tolerance);
    EXPECT_NEAR(r.size.width, w, tolerance);
    EXPECT_NEAR(r.size.height, h, tolerance);
  }
};

TEST_F(SkeletonTest, LoadsAtADataScaleAndListsAnimationsInStoredOrder) {
  struct Case {
    float scale;
    Vec2 position;
    float nodeScale;
    // In the parent's coordinates. In the third case the left edge is -20 * 0.5 * 2 + 100 = 80,
    // and the two scales cancel to leave the size at 40 x 37.
    Rect expected;
  } cases[] = {
      {1, {0, 0}, 1, {-20, 0, 40, 37}},
      {2, {0, 0}, 1, {-40, 0, 80, 74}},
      {0.5f, {100, 50}, 2, {80, 50, 40, 37}},  // data scale and node scale compose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    SkeletonNode* node = addTiny(c.scale);
    ASSERT_NE(node, nullptr);
    node->setPosition(c.position);
    node->setScale(c.nodeScale);
    EXPECT_STREQ(node->kind(), "Skeleton");
    // The order is the file's own: sorting by name would put "blink" before "walk".
    EXPECT_EQ(node->animationNames(), (std::vector<std::string>{"walk", "blink", "idle", "hop", "fade", "turn"}));
    expectRect(node->getBoundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
               c.expected.size.height);
    node->removeFromParent();
  }
}

TEST_F(SkeletonTest, TreeDumpNamesTheFileAndTheCurrentAnimations) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  // Track 0 is left empty on purpose, so that the dump has a gap to show.
  node->setAnimation(1, "hop", false);
  auto tree = director().dumpTree();
  const auto& dumped = tree["children"][0];
  EXPECT_EQ(dumped["kind"], "Skeleton");
  EXPECT_EQ(dumped["file"], "tiny.json");
  // The array is indexed by track number, so an empty track below a used one has to appear as null
  // to keep "hop" at index 1.
  EXPECT_EQ(dumped["tracks"], nlohmann::ordered_json::parse(R"([null, "hop"])"));
}

TEST_F(SkeletonTest, NonLoopingEntryWithNothingQueuedEndsAndLeavesTheTrackEmpty) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  TrackEntry* hop = node->setAnimation(0, "hop", false);  // 1 s, body up by 40
  ASSERT_NE(hop, nullptr);
  EXPECT_EQ(node->getCurrent(0), hop);
  EXPECT_EQ(hop->next(), nullptr);
  EXPECT_FALSE(hop->loop());
  runUntil(0.5);
  ASSERT_EQ(node->getCurrent(0), hop);
  EXPECT_NEAR(hop->trackTime(), 0.5, 0.02);
  // Past hop's end at 1 s. The track has let go of the entry by then, so hop is not read again
  // below.
  runUntil(1.1);
  EXPECT_EQ(node->getCurrent(0), nullptr);
  // The last frame stays in place.
  expectRect(node->getBoundingBox(), -20, 40, 40, 37);
}

TEST_F(SkeletonTest, QueuedEntriesFollowOneAnotherAndSetReplacesThem) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setAnimation(1, "blink", false);   // 0.4 s
  node->addAnimation(1, "hop", false, 0);  // 1 s, twice
  // End to end this gives blink 0 to 0.4 s, the first hop 0.4 to 1.4 s and the second 1.4 to 2.4
  // s. The times below fall inside those spans, and 2.5 falls after the last.
  node->addAnimation(1, "hop", false, 0);
  TrackEntry* current = node->getCurrent(1);
  ASSERT_NE(current, nullptr);
  ASSERT_NE(current->next(), nullptr);
  EXPECT_EQ(current->next()->animationName(), "hop");

  runUntil(0.3);
  EXPECT_EQ(node->getCurrent(1)->animationName(), "blink");
  runUntil(0.5);
  current = node->getCurrent(1);
  EXPECT_EQ(current->animationName(), "hop");
  EXPECT_NEAR(current->trackTime(), 0.1, 0.02);  // the time left over from blink counts
  ASSERT_NE(current->next(), nullptr);
  runUntil(1.5);
  current = node->getCurrent(1);
  EXPECT_EQ(current->animationName(), "hop");
  // This is the second hop: the first still had a next entry when it was checked at 0.5 s.
  EXPECT_EQ(current->next(), nullptr);
  runUntil(2.5);
  EXPECT_EQ(node->getCurrent(1), nullptr);

  node->setAnimation(1, "blink", false);
  node->addAnimation(1, "hop", false, 0);
  // Setting replaces the playing blink and also drops the hop queued behind it, hence no next
  // entry.
  TrackEntry* set = node->setAnimation(1, "idle", true);
  EXPECT_EQ(node->getCurrent(1), set);
  EXPECT_EQ(set->next(), nullptr);
  EXPECT_TRUE(set->loop());
}

TEST_F(SkeletonTest, QueueDelaysCountFromTheEntryTheyFollow) {
  struct Case {
    const char* first;
    bool loop;
    // When addAnimation is called, in seconds after the first animation was set.
    double queueAt;
    // Above zero it counts from the start of the entry before; zero or below counts from that
    // entry's end. For hop, 1 s long, 0.5 gives 0.5 and -0.25 gives 1 - 0.25 = 0.75.
    float delay;
    // Also counted from the first animation's start. A round of idle takes 1 s, so queueing at 1.3
    // falls in the second round and blink starts when that ends, at 2.0.
    double startsAt;
  } cases[] = {
      {"hop", false, 0, 0, 1.0},        // at the end
      {"hop", false, 0, 0.5f, 0.5},     // 0.5 s after hop started, cutting it short
      {"hop", false, 0, -0.25f, 0.75},  // a negative delay starts it before the end
      {"idle", true, 1.3, 0, 2.0},      // a loop ends the round it is playing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startsAt);
    // The clock runs on from case to case, so the times in the table are added to the moment this
    // case begins.
    const double t0 = director().time();
    SkeletonNode* node = addTiny();
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, c.first, c.loop);
    runUntil(t0 + c.queueAt);
    TrackEntry* queued = node->addAnimation(0, "blink", false, c.delay);
    ASSERT_NE(queued, nullptr);
    // The entry reports the delay as it was passed in, even zero or negative, and not the start
    // time worked out from it.
    EXPECT_FLOAT_EQ(queued->delay(), c.delay);
    // Looking 0.05 s before and after the expected start pins the switch down to a tenth of a
    // second.
    runUntil(t0 + c.startsAt - 0.05);
    EXPECT_EQ(node->getCurrent(0)->animationName(), c.first);
    runUntil(t0 + c.startsAt + 0.05);
    EXPECT_EQ(node->getCurrent(0), queued);
    EXPECT_NEAR(queued->trackTime(), 0.05, 0.02);
  }
}

TEST_F(SkeletonTest, QueuedOnAnEmptyTrackItIsCurrentAtOnceAndWaitsOutItsDelay) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  TrackEntry* walk = node->addAnimation(0, "walk", false, 0.5f);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(node->getCurrent(0), walk);
  EXPECT_TRUE(walk->isWaiting());
  runUntil(0.4);
  EXPECT_TRUE(walk->isWaiting());
  EXPECT_NEAR(node->getBoundingBox().minX(), -20, 0.01);  // not posed yet
  runUntil(1.5);
  EXPECT_FALSE(walk->isWaiting());
  // Track time starts once the delay is over: 1.5 - 0.5 = 1.0.
  EXPECT_NEAR(walk->trackTime(), 1.0, 0.02);
  EXPECT_NEAR(node->getBoundingBox().minX(), -5, 0.3);  // x 15 of 30 at half time
}

TEST_F(SkeletonTest, UnknownNamesAndBadTracksGiveNoEntryAndALogLine) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  testing_support::TraceCapture trace;
  EXPECT_EQ(node->setAnimation(0, "Walk", false), nullptr);  // names are case-sensitive
  EXPECT_EQ(node->addAnimation(0, "nope", false, 0), nullptr);
  EXPECT_EQ(node->setAnimation(-1, "walk", false), nullptr);
  // Tracks run from 0 to kMaxTracks - 1, so this is the first number past the end.
  EXPECT_EQ(node->setAnimation(AnimationState::kMaxTracks, "walk", false), nullptr);
  EXPECT_EQ(node->getCurrent(0), nullptr);
  // Asking for a bad track gives null without a log line, unlike setting one: the count below
  // covers just the four refused calls.
  EXPECT_EQ(node->getCurrent(-1), nullptr);
  auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_NE(logs[0]["text"].get<std::string>().find("tiny.json"), std::string::npos);
  EXPECT_NE(logs[0]["text"].get<std::string>().find("Walk"), std::string::npos);
}

TEST_F(SkeletonTest, AnimationsOnlyRunWhileTheNodeIsInTheRunningScene) {
  // Held by a RefPtr because the node has no parent at first, and again between its removal and
  // its return below.
  RefPtr<SkeletonNode> node = SkeletonNode::create("tiny.json", "tiny.atlas");
  ASSERT_TRUE(node);
  TrackEntry* hop = node->setAnimation(0, "hop", false);
  runUntil(0.5);
  // Half a second has passed on the clock, but the node was not in the scene to receive it.
  EXPECT_EQ(hop->trackTime(), 0);
  scene->addChild(node.get());
  runUntil(1.0);
  // The node joined at 0.5 s, so by 1.0 s the entry has played for 0.5 s.
  EXPECT_NEAR(hop->trackTime(), 0.5, 0.02);
  // Removed with cleanup and added again, it keeps running.
  node->removeFromParent();
  scene->addChild(node.get());
  runUntil(1.2);
  // The 0.2 s since it was added again come on top of the 0.5 s already played; the entry does not
  // start over.
  EXPECT_NEAR(hop->trackTime(), 0.7, 0.02);
}

TEST_F(SkeletonTest, BoundingBoxFollowsBoneTimelines) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setPosition(100, 0);
  node->setAnimation(0, "walk", false);  // body x 0 -> 30 over 2 s
  runUntil(1.0);
  // The box is in the parent's space: node position 100, left edge -20, plus 15 of the walk's 30
  // at half time.
  EXPECT_NEAR(node->getBoundingBox().minX(), 100 - 20 + 15, 0.3);
  runUntil(2.1);
  EXPECT_EQ(node->getCurrent(0), nullptr);
  EXPECT_NEAR(node->getBoundingBox().minX(), 100 - 20 + 30, 0.01);

  // Rotation keys 170 -> -170 turn the short way, through 180: upside down at half time.
  node->setToSetupPose();
  node->setAnimation(0, "turn", false);
  // Turn started at 2.1, so this is 0.5 s in, where the angle is 180 and the box's y range of
  // 0..37 becomes -37..0. Going the long way round would pass through 0 and leave the skeleton
  // upright.
  runUntil(2.6);
  Rect r = node->getBoundingBox();
  EXPECT_NEAR(r.maxY(), 0, 0.5);
  EXPECT_NEAR(r.minY(), -37, 0.5);
}

TEST_F(SkeletonTest, SteppedKeysHoldLinearAndBezierKeysInterpolate) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setAnimation(0, "idle", true);  // head rotate 0 -> 90 -> 0; body scale stepped 1 then 2 at 1 s
  runUntil(0.25);
  const Bone* head = node->skeleton().findBone("head");
  const Bone* body = node->skeleton().findBone("body");
  // A rotate key is added to the setup angle, which is 90 for the head. The key value climbs to 90
  // at 0.5 s, so at 0.25 s it is 45.
  EXPECT_NEAR(head->rotation, 90 + 45, 1.0);
  EXPECT_FLOAT_EQ(body->scaleX, 1);
  runUntil(0.9);
  // Close to the second key at 1 s the stepped scale still has its first value; a linear one would
  // be at 1.9 by now.
  EXPECT_FLOAT_EQ(body->scaleX, 1);
  // On the way back down: 0.4 s of the 0.5 s from 90 to 0 are gone, which leaves 90 * 0.2 = 18.
  EXPECT_NEAR(head->rotation, 90 + 18, 1.0);

  // Handles (1/3, 0) and (2/3, 1): time runs evenly and the value follows
  // 3f^2 - 2f^3, 0.15625 at a quarter. Both ways of writing a curve.
  write("curves.json", R"({"bones": [{"name": "root"}], "animations": {
    "numbers": {"bones": {"root": {"rotate": [
      {"time": 0, "angle": 0, "curve": 0.33333333, "c2": 0, "c3": 0.66666667, "c4": 1}, {"time": 1, "angle": 100}]}}},
    "list": {"bones": {"root": {"rotate": [
      {"time": 0, "angle": 0, "curve": [0.33333333, 0, 0.66666667, 1]}, {"time": 1, "angle": 100}]}}}}})");
  for (const char* name : {"numbers", "list"}) {
    SCOPED_TRACE(name);
    SkeletonNode* curves = SkeletonNode::create("curves.json", "tiny.atlas");
    ASSERT_NE(curves, nullptr);
    scene->addChild(curves);
    curves->setAnimation(0, name, false);
    const double t0 = director().time();
    runUntil(t0 + 0.25);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625, times 100. Straight interpolation would give 25, far
    // outside the tolerance.
    EXPECT_NEAR(curves->skeleton().findBone("root")->rotation, 15.625, 0.8);
  }
}

TEST_F(SkeletonTest, SlotTimelinesSwitchAttachmentsAndBlendColours) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setAnimation(0, "blink", false);  // the eye (top edge 37) is hidden from 0.2 to 0.4 s
  runUntil(0.1);
  EXPECT_NEAR(node->getBoundingBox().maxY(), 37, 0.01);
  runUntil(0.3);
  EXPECT_NEAR(node->getBoundingBox().maxY(), 32, 0.01);  // the top of the hat's stripped pixels
  runUntil(0.5);
  EXPECT_NEAR(node->getBoundingBox().maxY(), 37, 0.01);

  node->setAnimation(0, "fade", false);  // hat white -> transparent red over 1 s
  // Fade started at 0.5, so this is its middle: red stays at 1 while green and alpha are halfway
  // from 1 to 0.
  runUntil(1.0);
  const Slot* hat = node->skeleton().findSlot("hat");
  EXPECT_NEAR(hat->color.r, 1, 0.01);
  EXPECT_NEAR(hat->color.g, 0.5, 0.03);
  EXPECT_NEAR(hat->color.a, 0.5, 0.03);
}

TEST_F(SkeletonTest, ReplacedEntryReturnsWhatItKeyedToTheSetupPose) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setAnimation(0, "walk", false);
  runUntil(1.0);
  EXPECT_NEAR(node->getBoundingBox().minX(), -5, 0.3);
  node->setAnimation(0, "blink", false);  // keys no bone
  // One frame is enough to undo the walk's offset. This differs from an entry that runs out with
  // nothing after it, whose last pose stays.
  director().stepFrames(1);
  EXPECT_NEAR(node->getBoundingBox().minX(), -20, 0.01);
}

TEST_F(SkeletonTest, HigherTrackWinsWhereTwoTracksKeyTheSameBone) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setAnimation(0, "walk", true);  // body x
  node->setAnimation(1, "hop", true);   // body y, x held at 0
  runUntil(0.5);
  Rect r = node->getBoundingBox();
  // Walk alone would have moved the body by 7.5 after 0.5 s, a left edge of -12.5. Hop's held 0 on
  // the higher track overrides that instead of adding to it.
  EXPECT_NEAR(r.minX(), -20, 0.01);
  EXPECT_NEAR(r.minY(), 20, 0.5);
}

TEST_F(SkeletonTest, SetupPoseResetsBonesAndSlotsOrSlotsOnly) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setAnimation(0, "walk", false);
  node->setAnimation(1, "fade", false);
  // Past the end of both, walk at 2 s and fade at 1 s, so no entry is left to write over the
  // resets that follow.
  runUntil(2.1);
  Slot* hat = node->skeleton().findSlot("hat");
  EXPECT_NEAR(hat->color.a, 0, 0.01);
  node->setSlotsToSetupPose();
  EXPECT_NEAR(hat->color.a, 128.0 / 255.0, 0.01);
  // The left edge is -20 + 30 = 10.
  EXPECT_NEAR(node->getBoundingBox().minX(), 10, 0.01);  // bones keep the walk's end
  node->setToSetupPose();
  expectRect(node->getBoundingBox(), -20, 0, 40, 37);
  // Clearing the tracks keeps the pose.
  node->setAnimation(0, "hop", false);
  // Hop started at 2.1 and is halfway up, so the tracks are cleared with the body about 20 above
  // its setup place.
  runUntil(2.6);
  node->clearTracks();
  EXPECT_EQ(node->getCurrent(0), nullptr);
  Rect before = node->getBoundingBox();
  runUntil(3.0);
  EXPECT_EQ(node->getBoundingBox(), before);
  // Shows that the pose was kept and not reset: in the setup pose the lower edge would be 0.
  EXPECT_GT(before.minY(), 10);
}

// Reads one pixel of a saved screenshot (view pixels, origin top left).
struct Shot {
  // Converts to four bytes a pixel whatever the file holds, which at() relies on. If loading
  // fails, surface stays null, so tests assert on it before reading pixels; freeing a null surface
  // does nothing.
  explicit Shot(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  ~Shot() { SDL_FreeSurface(surface); }
  // The pitch is a row's length in bytes, so dividing by 4 gives the step in pixels: a pitch of
  // 4096 puts rows 1024 apart. Neither the surface nor the coordinates are checked here.
  SDL_Color at(int x, int y) const {
    Uint32 v = static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  SDL_Surface* surface = nullptr;
};

TEST_F(SkeletonTest, DrawsRegionsWithTheNodeTransformAndOpacity) {
  SkeletonNode* node = addTiny();
  ASSERT_NE(node, nullptr);
  node->setPosition(512, 384);
  node->setScale(4);
  // Skeleton point (x, y) lands on view pixel (512 + 4x, 384 - 4y).
  auto px = [](float x, float y) {
    // View y runs downwards, hence the minus. For example (0.5, 30.5) gives (512 + 2, 384 - 122) =
    // (514, 262).
    return std::pair<int, int>(512 + static_cast<int>(4 * x), 384 - static_cast<int>(4 * y));
  };
  ASSERT_TRUE(director().saveScreenshot(dir.file("a.png")));
  Shot a(dir.file("a.png"));
  ASSERT_NE(a.surface, nullptr);
  auto [bx, by] = px(0, 10);
  EXPECT_EQ(a.at(bx, by).r, 255);  // body
  EXPECT_EQ(a.at(bx, by).g, 0);
  auto [hx, hy] = px(0.5f, 30.5f);
  // Opaque yellow has red and green at 255; the hat's half opacity over black brings both to about
  // 128.
  EXPECT_NEAR(a.at(hx, hy).r, 128, 3);  // hat: yellow at half opacity
  EXPECT_NEAR(a.at(hx, hy).g, 128, 3);
  auto [sx, sy] = px(-3.5f, 26.5f);
  EXPECT_EQ(a.at(sx, sy).r, 0);  // inside the hat's rectangle, outside its stripped pixels
  // The eye's picture is blue on top, green below; the head turns it so that
  // its top points left.
  auto [ex1, ey1] = px(7.5f, 35.5f);
  auto [ex2, ey2] = px(12.5f, 35.5f);
  // The head's quarter turn carries the picture's top to the left, so the left sample is blue and
  // the right one green.
  EXPECT_EQ(a.at(ex1, ey1).b, 255);
  EXPECT_EQ(a.at(ex2, ey2).g, 255);
  EXPECT_EQ(a.at(ex2, ey2).b, 0);
  // A corner far from the skeleton has no red, so the half-opacity values are blends with a
  // background that adds none.
  EXPECT_EQ(a.at(10, 10).r, 0);

  node->setOpacity(128);
  ASSERT_TRUE(director().saveScreenshot(dir.file("b.png")));
  Shot b(dir.file("b.png"));
  ASSERT_NE(b.surface, nullptr);
  // The same body pixel that read 255 before: 128 of 255 opacity brings it to about 128.
  EXPECT_NEAR(b.at(bx, by).r, 128, 3);
}

TEST_F(SkeletonTest, MalformedFilesGiveNoNodeAndOneLogLine) {
  const std::string goodAtlas = "tiny.atlas";
  // A sound skeleton whose slot wants the region "body". The atlas cases use it so that the atlas
  // is the one thing wrong.
  const std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"body"}],
    "skins":[{"name":"default","attachments":{"s":{"body":{"width":8,"height":8}}}}]})";
  // The good pair has to load first; otherwise the failures below could come from the atlas they
  // share.
  ASSERT_NE(SkeletonNode::create("tiny.json", goodAtlas), nullptr);
  std::string deep(100000, '[');
  struct Case {
    const char* what;
    std::string json;
    std::string atlas;  // empty: the good atlas
  } cases[] = {
      {"empty", "", ""},
      {"not JSON", "{\"bones\": [", ""},
      {"deeply nested", deep, ""},
      {"an array", "[]", ""},
      {"no bones", R"({"bones": []})", ""},
      {"bone not an object", R"({"bones": [3]})", ""},
      {"parent listed later", R"({"bones": [{"name":"root"},{"name":"a","parent":"b"},{"name":"b","parent":"root"}]})",
       ""},
      {"second root", R"({"bones": [{"name":"root"},{"name":"a"}]})", ""},
      {"number as text", R"({"bones": [{"name":"root","x":"3"}]})", ""},
      {"number out of range", R"({"bones": [{"name":"root","scaleX":1e300}]})", ""},
      {"slot on a missing bone", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"x"}]})", ""},
      {"bad slot colour", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","color":"ffzz00ff"}]})", ""},
      {"missing region",
       R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
           "skins":[{"name":"default","attachments":{"s":{"a":{"path":"nope"}}}}]})",
       ""},
      {"skins of the wrong type", R"({"bones":[{"name":"root"}],"skins":7})", ""},
      {"animation on a missing bone",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"x":{"rotate":[{"time":0}]}}}}})", ""},
      {"keys out of order",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":1},{"time":0.5}]}}}}})", ""},
      {"negative key time",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":-1}]}}}}})", ""},
      {"bad curve",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":0,"curve":[1,2]}]}}}}})",
       ""},
      {"keys not an array",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"slots":{}, "bones":{"root":{"scale":{}}}}}})", ""},
      {"atlas region outside its page", json, "tiny.png\nsize: 16,16\nbody\n  xy: 10, 10\n  size: 8, 8\n"},
      {"atlas bad number", json, "tiny.png\nsize: 16,16\nbody\n  xy: 1, x\n  size: 8, 8\n"},
      {"atlas region without size", json, "tiny.png\nsize: 16,16\nbody\n  xy: 1, 1\n"},
      {"atlas without a page", json, "\n\n"},
      {"atlas page picture missing", json, "other.png\nsize: 16,16\nbody\n  xy: 0, 0\n  size: 8, 8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("bad.json", c.json);
    // Cases about the skeleton leave an empty bad.atlas behind, but the next line points them at
    // the good one.
    write("bad.atlas", c.atlas.empty() ? std::string() : c.atlas);
    const std::string atlas = c.atlas.empty() ? goodAtlas : "bad.atlas";
    // Started after the files are written and new for each case, so it counts the lines of this
    // load alone.
    testing_support::TraceCapture trace;
    EXPECT_EQ(SkeletonNode::create("bad.json", atlas), nullptr);
    auto logs = trace.named("log");
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = logs[0]["text"];
    // The line has to name the file at fault: the atlas when the case supplies one, otherwise the
    // skeleton.
    EXPECT_NE(text.find(c.atlas.empty() ? "bad.json" : "bad.atlas"), std::string::npos) << text;
  }
  // Refused before the JSON reader holds them (it would take about 75 bytes
  // per bracket): a file over the cap, and brackets nested past any skeleton.
  for (const auto& [text, reason] :
       {std::pair<std::string, std::string>{std::string(eng::fileCap(eng::FileKind::Document) + 1, ' '),
                                            "is larger than 8 MiB"},
        {deep, "nested deeper than 64 levels"},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"}}) {
    // The first text is one byte over the cap. The last has 65 brackets, opened and closed
    // properly, so it is just one level past the limit of 64 and fails for its depth, not for
    // being cut off.
    write("bad.json", text);
    testing_support::TraceCapture trace;
    EXPECT_EQ(SkeletonNode::create("bad.json", goodAtlas), nullptr);
    ASSERT_EQ(trace.named("log").size(), 1u);
    const std::string line = trace.named("log")[0]["text"];
    EXPECT_NE(line.find(reason), std::string::npos) << line;
  }
  {
    // An atlas cut short loses its last regions: the line names it beside the
    // skeleton file that wanted them.
    std::ifstream in(dir.file("tiny.atlas"));
    const std::string atlas((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    write("cut.atlas", atlas.substr(0, atlas.find("hat_stripped")));
    testing_support::TraceCapture trace;
    EXPECT_EQ(SkeletonNode::create("tiny.json", "cut.atlas"), nullptr);
    ASSERT_EQ(trace.named("log").size(), 1u);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // line begins with this text.
    EXPECT_EQ(
        trace.named("log")[0]["text"].get<std::string>().rfind("skeleton \"tiny.json\" (atlas \"cut.atlas\"): ", 0),
        0u);
  }
  testing_support::TraceCapture trace;
  EXPECT_EQ(SkeletonNode::create("absent.json", goodAtlas), nullptr);
  EXPECT_EQ(SkeletonNode::create("tiny.json", "absent.atlas"), nullptr);
  // Both files are good here; a data scale of zero is refused by itself.
  EXPECT_EQ(SkeletonNode::create("tiny.json", goodAtlas, 0), nullptr);
  // One line for each failed load: the absent skeleton, the absent atlas and the zero scale.
  EXPECT_EQ(trace.named("log").size(), 3u);
}

}  // namespace
