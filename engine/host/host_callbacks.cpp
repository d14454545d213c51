/*
 * Keeps a mutex-guarded map from callback names to functions and runs them on request. deliver()
 * calls on the current thread, and deliverFromNewThread() wraps it in a thread that it starts and
 * joins.
 */
#include "host/host_callbacks.h"

#include <system_error>
#include <thread>

#include "base/log.h"

namespace eng {

HostCallbacks& HostCallbacks::instance() {
  static HostCallbacks callbacks;
  return callbacks;
}

void HostCallbacks::add(const std::string& name, Callback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  callbacks_[name] = std::move(callback);
}

void HostCallbacks::remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  callbacks_.erase(name);
}

bool HostCallbacks::has(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return callbacks_.count(name) != 0;
}

bool HostCallbacks::deliver(const std::string& name, const std::string& arg) {
  Callback callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = callbacks_.find(name);
    // An unknown name leaves the copy empty, as does a registered empty function, so both end in
    // the log line below.
    if (it != callbacks_.end()) callback = it->second;
  }
  if (!callback) {
    logf("host: no native callback named %s", name.c_str());
    return false;
  }
  // Called outside the lock, on a copy: the callback may change the registry.
  callback(arg);
  return true;
}

bool HostCallbacks::deliverFromNewThread(const std::string& name, const std::string& arg) {
  bool delivered = false;
  try {
    // Capturing by reference is sound because join() comes before the return; it also makes the
    // write to delivered visible here.
    std::thread host([&] { delivered = deliver(name, arg); });
    host.join();
  } catch (const std::system_error& e) {
    logf("host: could not start a thread for %s: %s", name.c_str(), e.what());
    return false;
  }
  return delivered;
}

}  // namespace eng
