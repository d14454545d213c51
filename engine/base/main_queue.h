#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Work handed to the main thread from other threads (HTTP answers, host
// callbacks). The director runs it once per frame, before timers and actions.
class MainQueue {
 public:
  static MainQueue& instance();
  // Safe from any thread.
  void post(std::function<void()> task);
  // Main thread: runs every task posted before this call, in posting order.
  // Tasks posted while running wait for the next call.
  void drain();
  bool empty();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
