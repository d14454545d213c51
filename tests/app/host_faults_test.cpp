// The host misbehaving: its callbacks arriving from threads of its own at a
// high rate while a child plays through the screens, and answers to the live
// check that are empty, huge or not text at all.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Other_Games.h"
#include "core/scene/sprite.h"
#include "tests/app/screen_test_support.h"

namespace {

using testing_support::TraceCapture;

class HostFaultTest : public testing_support::ScreenTest {
 protected:
  std::vector<std::string> logLines(const TraceCapture& trace) const {
    std::vector<std::string> out;
    for (const auto& e : trace.named("log")) out.push_back(e["text"]);
    return out;
  }
  static size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

// Host threads that deliver callbacks in bursts, one burst per frame the main
// thread reports. A thread that falls behind (a loaded machine) catches up
// frame by frame, and stop() lets each finish the frames already reported,
// so how many arrive does not depend on scheduling.
class HostThreads {
 public:
  struct Sender {
    std::string callback;
    std::vector<std::string> args;  // taken in turn; one empty arg for none
    int perBurst;
    int everyNthFrame;
  };

  explicit HostThreads(std::vector<Sender> senders) : senders_(std::move(senders)), sent_(senders_.size()) {
    for (size_t i = 0; i < senders_.size(); ++i) threads_.emplace_back([this, i] { run(i); });
  }
  ~HostThreads() { stop(); }

  void frameDone() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++frames_;
    }
    wake_.notify_all();
  }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  // Deliveries of sender i (read after stop()).
  int sent(size_t i) const { return sent_[i]; }
  long frames() const { return frames_; }

 private:
  void run(size_t i) {
    const Sender& s = senders_[i];
    long seen = 0;
    size_t arg = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || frames_ > seen; });
        if (frames_ == seen) return;  // stopping, and every frame served
        ++seen;
      }
      if (seen % s.everyNthFrame != 0) continue;
      for (int n = 0; n < s.perBurst; ++n) {
        eng::HostCallbacks::instance().deliver(s.callback, s.args[arg++ % s.args.size()]);
        ++sent_[i];
      }
    }
  }

  std::vector<Sender> senders_;
  std::vector<int> sent_;  // each written by its own thread only
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  long frames_ = 0;
  bool stopping_ = false;
};

TEST_F(HostFaultTest, CallbacksFromHostThreadsDuringAPlayThroughAllLandOnTheMainThread) {
  launch();
  TraceCapture trace;
  HostThreads host({
      // Texts that all read 99, the unsqueezed screen, so the taps below land.
      {"ScaleMyView", {"99", " 99", "+99", "99px", "0099", "\t99\xff"}, 3, 1},
      {"ScaleMyView", {"99"}, 3, 1},
      {"saveShareCallback", {""}, 2, 1},
      {"isAdColonyAdAvailable", {""}, 1, 15},
      {"AdColonyVideoShown", {""}, 1, 20},
  });
  auto play = [&](double seconds) {
    const double end = director().time() + seconds;
    while (director().time() + 1e-9 < end) {
      director().stepFrames(1);
      host.frameDone();
    }
  };
  std::vector<std::string> scenes;
  // The splash and the title screen; play; two icons of the category screen
  // and its language popup; next, into the play area: the hint, the next
  // animal, video mode and back, the settings panel and a share (the host's
  // share callbacks keep coming); back to the category screen, home, and the
  // back key on the title screen.
  play(3.5);
  scenes.push_back(runningSceneName());
  tap({505, 130});
  play(2.1);
  scenes.push_back(runningSceneName());
  tap({258, 540});
  play(1.1);
  tap({429, 540});
  play(1.1);
  tap({150, 700});
  play(0.6);
  releaseKey();
  play(1.0);
  tap({969, 373});
  play(2.0);
  scenes.push_back(runningSceneName());
  tap({789, 632});
  play(7.0);
  tap({807, 571});
  play(3.0);
  tap({213, 455});
  play(1.0);
  tap({807, 455});
  play(1.0);
  tap({60, 720});
  play(0.6);
  tap({240, 720});
  play(1.5);
  releaseKey();
  play(2.5);
  scenes.push_back(runningSceneName());
  tap({50, 700});
  play(2.5);
  scenes.push_back(runningSceneName());
  releaseKey();
  play(1.0);
  host.stop();
  director().stepFrames(1);  // hands over what is still queued

  EXPECT_EQ(scenes, (std::vector<std::string>{"MainScreen_Bird", "Other_Games", "PlayArea_Video", "Other_Games",
                                              "MainScreen_Bird"}));
  EXPECT_EQ(this->host->calls().back().method, "getInstance");
  bool shared = false;
  for (const auto& c : this->host->calls()) shared |= c.method == "SaveImageAndroidJNI";
  EXPECT_TRUE(shared);
  const std::vector<std::string> log = logLines(trace);
  size_t scales = 0;
  for (const std::string& line : log)
    scales += line.size() > 11 && line.compare(line.size() - 11, 11, " View Scale") == 0;
  EXPECT_EQ(scales, static_cast<size_t>(host.sent(0) + host.sent(1)));
  EXPECT_EQ(host.sent(0), 3 * host.frames());
  EXPECT_GT(host.sent(0), 1000);
  EXPECT_EQ(count(log, "Sharing Done"), static_cast<size_t>(host.sent(2)));
  size_t available = 0, shown = 0;
  for (const auto& box : trace.named("messagebox")) {
    available += box["title"] == "AdColony ad Available" && box["text"] == "AdColony ad Available";
    shown += box["title"] == "AdColony Video Compelte" && box["text"] == "AdColony Video Compelte";
  }
  EXPECT_EQ(available, static_cast<size_t>(host.sent(3)));
  EXPECT_EQ(shown, static_cast<size_t>(host.sent(4)));
  EXPECT_GT(host.sent(3), 0);
  EXPECT_GT(host.sent(4), 0);
  EXPECT_TRUE(IsShareDone);
  EXPECT_EQ(ScalePixels, 100.0f);

  std::printf("%d callbacks from %zu host threads over %.1f s of play\n",
              host.sent(0) + host.sent(1) + host.sent(2) + host.sent(3) + host.sent(4), size_t{5}, director().time());

  // One more from a host thread decides the stored flag.
  eng::HostCallbacks::instance().deliverFromNewThread("isAdColonyAdAvailable");
  director().stepFrames(1);
  EXPECT_TRUE(eng::Settings::instance().getBool("isAdColonyAdAvailable"));
  EXPECT_EQ(this->host->liveRefs(), 0u);
  EXPECT_EQ(this->host->badRefUses(), 0u);
}

// Not a cross-thread test: kept out of the ThreadSanitizer run by its name.
using LiveAnswerFaultTest = HostFaultTest;

TEST_F(LiveAnswerFaultTest, MalformedLiveAnswersLeaveTheCategoryScreenWorking) {
  std::string everyByte;
  for (int i = 0; i < 256 * 4; ++i) everyByte += static_cast<char>(i % 256);
  std::string huge;
  for (int i = 0; i < (1 << 20); ++i) huge += (i % 3 ? "7:" : "x:");
  struct Case {
    const char* what;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"huge", huge + std::string(8 << 20, '9')},
      {"every byte", everyByte},
      {"not UTF-8", "\xff\xfe\xc3:\x80\xbf:1"},
      {"only NULs", std::string(64, '\0')},
      {"NUL first", std::string("\0"
                                "1:1:1",
                                6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    for (int row = 0; row < Other_Games::kRowCount; ++row)
      eng::Settings::instance().setInt("Link_Result_" + std::to_string(row), 0);
    host->setAnswer("availableOnGooglePlay", c.answer);
    TraceCapture trace;
    Other_Games* screen = enter<Other_Games>();
    ASSERT_NE(screen, nullptr);
    // What the screen kept is what the answer says row by row.
    const std::vector<int> parsed = Other_Games::Parse_Live_Answer(c.answer, Other_Games::kRowCount);
    for (int row = 0; row < Other_Games::kRowCount; ++row) {
      const int expect = static_cast<size_t>(row) < parsed.size() && parsed[row] != -1 ? parsed[row] : 0;
      EXPECT_EQ(eng::Settings::instance().getInt("Link_Result_" + std::to_string(row), -999), expect) << row;
    }
    const std::vector<std::string> log = logLines(trace);
    EXPECT_EQ(count(log, "Calling...1.5"), 1u);
    EXPECT_EQ(count(log, "Calling...8"), 1u);
    // It draws, answers its icons and goes home.
    runTo(1.2);
    EXPECT_TRUE(director().saveScreenshot(dir.file("category.png")));
    tap(centre(screen->Category_Icon[1]->getBoundingBox()));
    runTo(2.4);
    tap({50, 700});
    runTo(5.0);
    EXPECT_EQ(runningSceneName(), "MainScreen_Bird");
  }
}

}  // namespace
