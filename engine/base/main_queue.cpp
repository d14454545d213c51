/*
 * Tasks gather in a vector under a mutex, and draining takes the whole vector at once.
 */
#include "base/main_queue.h"

namespace eng {

MainQueue& MainQueue::instance() {
  static MainQueue queue;
  return queue;
}

void MainQueue::post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(tasks_);
  }
  // Runs without the lock, so a task may itself post without deadlock.
  for (auto& task : batch) task();
}

bool MainQueue::empty() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.empty();
}

}  // namespace eng
