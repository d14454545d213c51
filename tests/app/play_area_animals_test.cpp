// The play area's figures: the idle queues of the current animal and of the
// companions, and the reactions to a tap, on the virtual clock.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Globals.h"
#include "tests/app/play_area_fixture.h"

namespace {

using testing_support::TraceCapture;

class PlayAreaAnimalsTest : public testing_support::PlayAreaTest {
 protected:
  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  static bool containsAny(const std::string& name, std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (lower(name).find(lower(w)) != std::string::npos) return true;
    return false;
  }
  static std::string queued(const eng::SkeletonNode* node) {
    const eng::TrackEntry* e = node->getCurrent(0);
    return e && e->next() ? e->next()->animationName() : "";
  }
  int voices(const TraceCapture& trace, const std::string& prefix) const {
    int n = 0;
    for (const auto& [f, t] : plays(trace)) n += f.rfind(prefix, 0) == 0;
    return n;
  }
  int soundsOf(const TraceCapture& trace, const std::string& file) const {
    int n = 0;
    for (const auto& [f, t] : plays(trace)) n += f == file;
    return n;
  }
};

TEST_F(PlayAreaAnimalsTest, TheCurrentAnimalAndTheCompanionsKeepOneIdleWaitingAndAvoidTheExcludedWords) {
  enter({.animal = 4});
  PlayArea_Video* s = screen;
  std::set<std::string> girlSeen, boySeen, animalSeen;
  // When the waiting entry becomes current, the next frame queues another:
  // never more than one waits, and never two frames in a row with none.
  int emptyFrames[3] = {0, 0, 0};
  runUntil(0.05);
  while (since() < 40) {
    director().stepFrames(1);
    SCOPED_TRACE(since());
    int k = 0;
    for (auto [figure, shadow] :
         {std::pair{s->Animal_Skeleton[4], s->Animal_Shadow[4]}, std::pair{s->Girl_Skeleton, s->Girl_Shadow},
          std::pair{s->Boy_Skeleton, s->Boy_Shadow}}) {
      const int waiting = queuedCount(figure);
      ASSERT_LE(waiting, 1);
      emptyFrames[k] = waiting == 0 ? emptyFrames[k] + 1 : 0;
      ASSERT_LE(emptyFrames[k], 1);
      ++k;
      // The shadow moves with its figure.
      ASSERT_EQ(queuedCount(shadow), waiting);
      ASSERT_EQ(currentAnimation(figure), currentAnimation(shadow));
      ASSERT_EQ(queued(figure), queued(shadow));
    }
    animalSeen.insert(currentAnimation(s->Animal_Skeleton[4]));
    girlSeen.insert(currentAnimation(s->Girl_Skeleton));
    boySeen.insert(currentAnimation(s->Boy_Skeleton));
  }
  // Besides the first animation ("intro" for the animals, "idle" / "Idle" for the companions).
  animalSeen.erase("intro");
  for (const std::string& n : animalSeen) EXPECT_NE(lower(n).find("idle"), std::string::npos) << n;
  for (const std::string& n : girlSeen)
    EXPECT_FALSE(containsAny(n, {"dance", "jump", "walk", "cute_smile", "down_cross_left"})) << n;
  for (const std::string& n : boySeen)
    EXPECT_FALSE(containsAny(n, {"dance", "jump", "walk", "cute_smile", "happy"})) << n;
  // The random picks reach more than one candidate.
  EXPECT_GE(animalSeen.size(), 2u);
  EXPECT_GE(girlSeen.size(), 3u);
  EXPECT_GE(boySeen.size(), 3u);
  EXPECT_TRUE(girlSeen.count("clap_happy"));  // "Happy" is only excluded for the boy
  // Animals that are not current played their first animation and stand still.
  EXPECT_EQ(currentAnimation(s->Animal_Skeleton[3]), "");
  EXPECT_EQ(currentAnimation(s->Animal_Shadow[5]), "");
}

TEST_F(PlayAreaAnimalsTest, AnAnimalTapReactsOnceInThreeSecondsAndHoldsTheNameForOnePointThree) {
  TraceCapture trace;
  enter();
  runUntil(6.6);  // the first spelling is over
  PlayArea_Video* s = screen;
  eng::SkeletonNode* ant = s->Animal_Skeleton[0];
  tap(ant);
  EXPECT_EQ(ant->getOpacity(), 254);
  EXPECT_FALSE(s->Name_Tap_Ready);
  const std::string reaction = currentAnimation(ant);
  EXPECT_NE(reaction.find("tap"), std::string::npos) << reaction;
  EXPECT_EQ(currentAnimation(s->Animal_Shadow[0]), reaction);
  EXPECT_EQ(queuedCount(ant), 0);
  EXPECT_EQ(soundsOf(trace, "Bird_Name_1.mp3"), 2);  // once spelled, once tapped
  director().stepFrames(1);
  EXPECT_EQ(queuedCount(ant), 1);  // an idle waits behind the reaction

  runUntil(7.6);
  tap(ant);  // 1 s later: still busy
  EXPECT_EQ(soundsOf(trace, "Bird_Name_1.mp3"), 2);
  runUntil(7.85);
  EXPECT_FALSE(s->Name_Tap_Ready);
  runUntil(7.9);
  EXPECT_TRUE(s->Name_Tap_Ready);
  runUntil(8.1);
  tap(ant);  // 1.5 s later: the figure is still busy...
  EXPECT_EQ(soundsOf(trace, "Bird_Name_1.mp3"), 2);
  EXPECT_TRUE(s->Name_Tap_Ready);
  runUntil(9.55);
  EXPECT_EQ(ant->getOpacity(), 254);
  runUntil(9.65);
  EXPECT_EQ(ant->getOpacity(), 255);
  tap(ant);  // ...and answers again after 3 s
  EXPECT_EQ(soundsOf(trace, "Bird_Name_1.mp3"), 3);
}

TEST_F(PlayAreaAnimalsTest, ANameTapInTheSameTouchKeepsTheAnimalStill) {
  TraceCapture trace;
  enter();
  runUntil(6.6);
  // Move the first letter onto the ant: one touch reaches both boxes.
  eng::Label* a = screen->Name_Letter[0][0];
  eng::SkeletonNode* ant = screen->Animal_Skeleton[0];
  a->setPosition(centre(ant->getBoundingBox()));
  a->setAnchorPoint({0.5f, 0.5f});
  tap(ant);
  EXPECT_EQ(ant->getOpacity(), 255);
  runUntil(6.9);
  EXPECT_EQ(plays(trace).back().first, "A.mp3");
}

TEST_F(PlayAreaAnimalsTest, TheGirlAndTheBoyReactWithTheirOwnVoices) {
  TraceCapture trace;
  enter();
  runUntil(1.0);
  struct Case {
    eng::SkeletonNode* figure;
    eng::SkeletonNode* shadow;
    std::set<std::string> reactions;
    std::string prefix;
  } cases[] = {
      {screen->Girl_Skeleton, screen->Girl_Shadow, {"clap_happy", "say_yes", "cute_smile"}, "Girl_"},
      {screen->Boy_Skeleton, screen->Boy_Shadow, {"Happy", "say_yes", "cute_smile"}, "Boy_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    std::set<std::string> seen;
    for (int round = 0; round < 8; ++round) {
      const double start = since();
      tap(c.figure);
      const std::string reaction = currentAnimation(c.figure);
      EXPECT_TRUE(c.reactions.count(reaction)) << reaction;
      EXPECT_EQ(currentAnimation(c.shadow), reaction);
      EXPECT_EQ(plays(trace).back().first, c.prefix + reaction + ".mp3");
      EXPECT_EQ(voices(trace, c.prefix), round + 1);
      seen.insert(reaction);
      EXPECT_EQ(c.figure->getOpacity(), 254);
      const int voicesBefore = voices(trace, c.prefix);
      runUntil(start + 1.9);
      tap(c.figure);  // busy until 2 s
      EXPECT_EQ(voices(trace, c.prefix), voicesBefore);
      runUntil(start + 2.0);
      EXPECT_EQ(c.figure->getOpacity(), 255);
    }
    EXPECT_GE(seen.size(), 2u);
  }
}

TEST_F(PlayAreaAnimalsTest, AFigureWithoutCandidatesStandsStillAndTakesNoHarm) {
  // A skeleton whose animations have no idle or tap in their names.
  std::ifstream in(testing_support::fixturePath("skeleton/tiny.json"));
  std::stringstream text;
  text << in.rdbuf();
  std::string json = text.str();
  for (size_t at = json.find("\"idle\""); at != std::string::npos; at = json.find("\"idle\""))
    json.replace(at, 6, "\"rest\"");
  std::ofstream(dir.file("plain.json")) << json;
  for (const char* f : {"tiny.atlas", "tiny.png"}) {
    std::ifstream src(testing_support::fixturePath(std::string("skeleton/") + f), std::ios::binary);
    std::ofstream(dir.file(f), std::ios::binary) << src.rdbuf();
  }
  TraceCapture trace;
  enter();
  auto place = [&](eng::Vec2 at) {
    eng::SkeletonNode* node = eng::SkeletonNode::create(dir.file("plain.json"), dir.file("tiny.atlas"));
    node->setPosition(at);
    screen->addChild(node, 3);
    return node;
  };
  eng::SkeletonNode* animal = place({300, 300});
  eng::SkeletonNode* girl = place({300, 600});
  screen->Animal_Skeleton[0] = animal;
  screen->Girl_Skeleton = girl;
  runUntil(7.0);
  EXPECT_EQ(currentAnimation(animal), "");  // no idle to queue
  tap(animal);
  EXPECT_EQ(currentAnimation(animal), "");  // no tap to play
  EXPECT_EQ(animal->getOpacity(), 254);
  const size_t sounds = trace.named("sound.play").size();
  tap(girl);
  EXPECT_EQ(trace.named("sound.play").size(), sounds);  // no reaction, so no voice
  EXPECT_EQ(girl->getOpacity(), 254);
  runUntil(10.0);
  EXPECT_EQ(currentAnimation(animal), "");
}

}  // namespace
