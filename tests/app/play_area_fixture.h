#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PlayArea_Video.h"
#include "core/scene/menu.h"
#include "core/scene/sprite.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/app_fixture.h"
#include "text/label.h"
#include "video/video_player.h"

namespace testing_support {

// A launched app whose splash is replaced by a play area at once. The play
// area's clock starts when its scene starts running: since() counts from there.
class PlayAreaTest : public AppTest {
 protected:
  struct Entry {
    bool hint = false;
    int animal = 0;
    std::string language = "en";
  };

  void enter(Entry entry) {
    launch(entry.language);
    eng::Settings::instance().setBool("Hint_On", entry.hint);
    Selected_Character = entry.animal;
    director().replaceScene(PlayArea_Video::createScene());
    director().stepFrames(1);
    t0 = director().time();
    screen = dynamic_cast<PlayArea_Video*>(director().getRunningScene()->getChildren().at(0).get());
    ASSERT_NE(screen, nullptr);
  }
  void enter() { enter(Entry{}); }

  double since() const { return eng::Director::instance().time() - t0; }
  // Runs frames until the play area's clock reads t.
  void runUntil(double t) {
    while (since() + 1e-9 < t) director().mainLoop(director().getAnimationInterval());
  }

  // A tap at a point in design units (the layer's own coordinates).
  void tapAt(eng::Vec2 p) {
    eng::EventDispatcher& input = director().eventDispatcher();
    input.dispatchTouchBegan({p.x, 768 - p.y});
    input.dispatchTouchEnded({p.x, 768 - p.y});
  }
  // A tap in the middle of a node's box (in its parent's coordinates, which
  // are the layer's for every node the layer tests).
  void tap(const eng::Node* node) { tapAt(centre(node->getBoundingBox())); }
  static eng::Vec2 centre(const eng::Rect& r) { return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2}; }
  void backKey() { director().eventDispatcher().dispatchKeyReleased(eng::KeyCode::Back); }

  // Sound effects started, as (file, play-area time), in order.
  static std::vector<std::pair<std::string, double>> plays(const TraceCapture& trace, double t0) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : trace.named("sound.play")) out.emplace_back(e["file"], double(e["t"]) - t0);
    return out;
  }
  std::vector<std::pair<std::string, double>> plays(const TraceCapture& trace) const { return plays(trace, t0); }

  // How long each effect started with `file` played before it was stopped
  // (-1 while it plays on).
  static std::vector<double> playLengths(const TraceCapture& trace, const std::string& file) {
    std::vector<double> out;
    std::vector<std::pair<unsigned, size_t>> open;
    std::vector<double> starts;
    for (const auto& e : trace.events()) {
      if (e["ev"] == "sound.play" && e["file"] == file) {
        open.emplace_back(unsigned(e["id"]), out.size());
        starts.push_back(e["t"]);
        out.push_back(-1);
      } else if (e["ev"] == "sound.stop") {
        for (auto& [id, index] : open)
          if (id == unsigned(e["id"]) && out[index] < 0) out[index] = double(e["t"]) - starts[index];
      }
    }
    return out;
  }

  static std::string currentAnimation(const eng::SkeletonNode* node) {
    const eng::TrackEntry* e = node ? node->getCurrent(0) : nullptr;
    return e ? e->animationName() : "";
  }
  static int queuedCount(const eng::SkeletonNode* node) {
    int n = 0;
    for (const eng::TrackEntry* e = node->getCurrent(0); e && e->next(); e = e->next()) ++n;
    return n;
  }

  PlayArea_Video* screen = nullptr;
  double t0 = 0;
};

}  // namespace testing_support
