#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/desktop_message_boxes.h"
#include "platform/device.h"
#include "tests/support/engine_fixture.h"

using namespace eng;
using namespace std::chrono_literals;

namespace {

// A box that stays open until the test closes it.
struct HeldBoxes {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> opened;
  size_t release = 0;

  DesktopMessageBoxes::Show show() {
    return [this](const std::string& text, const std::string& title) {
      std::unique_lock<std::mutex> lock(mutex);
      opened.push_back(title + ": " + text);
      cv.notify_all();
      const size_t mine = opened.size();
      cv.wait(lock, [&] { return release >= mine; });
    };
  }
  bool waitOpened(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, 20s, [&] { return opened.size() >= n; });
  }
  void closeOne() {
    std::lock_guard<std::mutex> lock(mutex);
    ++release;
    cv.notify_all();
  }
};

class DesktopMessageBoxTest : public testing_support::EngineTest {};

TEST_F(DesktopMessageBoxTest, BoxesOpenOneAfterAnotherWhileTheFramesRunOn) {
  testing_support::TraceCapture trace;
  HeldBoxes held;
  DesktopMessageBoxes boxes(held.show());
  boxes.install();
  messageBox("This app is not available", "Coming Soon");
  messageBox("Second", "Two");
  ASSERT_TRUE(held.waitOpened(1));
  // The first box is open: frames go on, the second waits its turn.
  const double t0 = director().time();
  director().stepFrames(30);
  EXPECT_NEAR(director().time() - t0, 0.5, 1e-6);
  {
    std::lock_guard<std::mutex> lock(held.mutex);
    EXPECT_EQ(held.opened, std::vector<std::string>{"Coming Soon: This app is not available"});
  }
  held.closeOne();
  ASSERT_TRUE(held.waitOpened(2));
  EXPECT_EQ(held.opened.back(), "Two: Second");
  held.closeOne();
  EXPECT_TRUE(boxes.waitUntilClosed(2, 20s));
  // Traced as in headless runs.
  ASSERT_EQ(trace.named("messagebox").size(), 2u);
  EXPECT_EQ(trace.named("messagebox")[0]["title"], "Coming Soon");
}

TEST_F(DesktopMessageBoxTest, EndingTheRunClosesTheOpenBoxAndDropsTheRest) {
  // Like SDL's box on X11: a child process that shows it, waited for.
  std::atomic<int> shown{0};
  std::atomic<bool> endedBySignal{false};
  {
    DesktopMessageBoxes boxes([&](const std::string&, const std::string&) {
      ++shown;
      pid_t pid = fork();
      if (pid == 0) {
        execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      endedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    });
    boxes.present("one", "1");
    boxes.present("two", "2");
    while (shown == 0) std::this_thread::yield();
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(endedBySignal);
}

TEST_F(DesktopMessageBoxTest, WithoutADisplayTheBoxIsOnlyLogged) {
  // No display to show it on, whatever the machine running the tests has.
  struct NoDisplay {
    std::string x = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wl = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    NoDisplay() {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
    }
    ~NoDisplay() {
      if (!x.empty()) setenv("DISPLAY", x.c_str(), 1);
      if (!wl.empty()) setenv("WAYLAND_DISPLAY", wl.c_str(), 1);
    }
  } noDisplay;
  testing_support::TraceCapture trace;
  {
    DesktopMessageBoxes boxes(static_cast<SDL_Window*>(nullptr));
    boxes.present("text", "title");
    ASSERT_TRUE(boxes.waitUntilClosed(1, 20s));
  }
  director().stepFrames(1);
  const auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["text"].get<std::string>().rfind("message box not shown: ", 0), 0u);
}

}  // namespace
