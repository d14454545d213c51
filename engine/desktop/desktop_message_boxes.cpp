#include "desktop/desktop_message_boxes.h"

#include <SDL.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "base/log.h"
#include "base/main_queue.h"
#include "platform/device.h"

namespace eng {

struct DesktopMessageBoxes::Shared {
  Show show;
  std::mutex mutex;
  std::condition_variable wake, changed;
  std::deque<std::pair<std::string, std::string>> pending;
  bool quit = false, showing = false, finished = false;
  size_t closed = 0;
  pid_t tid = 0;
  std::thread thread;

  void run() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      tid = gettid();
    }
    for (;;) {
      std::pair<std::string, std::string> box;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return quit || !pending.empty(); });
        if (quit) break;
        box = std::move(pending.front());
        pending.pop_front();
        showing = true;
      }
      show(box.first, box.second);
      {
        std::lock_guard<std::mutex> lock(mutex);
        showing = false;
        ++closed;
      }
      changed.notify_all();
    }
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    changed.notify_all();
  }

  // Ends the processes the box thread started: SDL's box on X11.
  void endChildren() const {
    std::ifstream children("/proc/self/task/" + std::to_string(tid) + "/children");
    pid_t pid = 0;
    while (children >> pid)
      if (pid > 0) kill(pid, SIGTERM);
  }
};

namespace {

DesktopMessageBoxes* gInstalled = nullptr;

void presentInstalled(const std::string& text, const std::string& title) {
  if (gInstalled) gInstalled->present(text, title);
}

}  // namespace

DesktopMessageBoxes::DesktopMessageBoxes(SDL_Window* parent)
    : DesktopMessageBoxes([parent](const std::string& text, const std::string& title) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent) != 0) {
          const std::string line = std::string("message box not shown: ") + SDL_GetError();
          MainQueue::instance().post([line] { logLine(line); });
        }
        // SDL keeps its error text per thread; this thread is not SDL's own,
        // so nobody else would free it.
        SDL_TLSCleanup();
      }) {}

DesktopMessageBoxes::DesktopMessageBoxes(Show show) : shared_(std::make_shared<Shared>()) {
  shared_->show = std::move(show);
  shared_->thread = std::thread([s = shared_] { s->run(); });
}

DesktopMessageBoxes::~DesktopMessageBoxes() {
  if (installed_) {
    setMessageBoxPresenter(nullptr);
    gInstalled = nullptr;
  }
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->quit = true;
  shared_->pending.clear();
  shared_->wake.notify_all();
  // The box's process may only just be starting: ask again until the thread
  // is done.
  for (int i = 0; i < 40 && !shared_->finished; ++i) {
    if (shared_->showing) shared_->endChildren();
    shared_->changed.wait_for(lock, std::chrono::milliseconds(50), [this] { return shared_->finished; });
  }
  const bool finished = shared_->finished;
  lock.unlock();
  // A box that does not go away lets the run end all the same; the thread
  // keeps its own share of the state.
  if (finished)
    shared_->thread.join();
  else
    shared_->thread.detach();
}

void DesktopMessageBoxes::present(const std::string& text, const std::string& title) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->pending.emplace_back(text, title);
  }
  shared_->wake.notify_one();
}

void DesktopMessageBoxes::install() {
  gInstalled = this;
  installed_ = true;
  setMessageBoxPresenter(presentInstalled);
}

bool DesktopMessageBoxes::waitUntilClosed(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  return shared_->changed.wait_for(lock, timeout, [&] { return shared_->closed >= count; });
}

}  // namespace eng
