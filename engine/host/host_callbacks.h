#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace eng {

// One call of an app's callback, as a host makes it: the callback's name and
// its argument ("" for callbacks without one).
struct HostDelivery {
  std::string callback;
  std::string arg;
  bool operator==(const HostDelivery&) const = default;
};

// The app's native callbacks, registered by the host method name they answer
// to ("ScaleMyView", "saveShareCallback", ...). The host delivers them on a
// thread of its choosing, the main thread or one of its own, so a callback
// that touches main-thread state hands the work over (MainQueue, atomics).
// Safe to use from any thread; a callback may add or deliver others.
class HostCallbacks {
 public:
  using Callback = std::function<void(const std::string& arg)>;

  static HostCallbacks& instance();

  // Registers (or replaces) the callback for `name`.
  void add(const std::string& name, Callback callback);
  void remove(const std::string& name);
  bool has(const std::string& name) const;

  // Runs the callback on the calling thread with `arg` ("" for callbacks
  // without arguments). false, with a log line, when none is registered.
  bool deliver(const std::string& name, const std::string& arg = "");
  // The same from a newly started thread, as a host delivers from its own;
  // returns once that thread has finished.
  bool deliverFromNewThread(const std::string& name, const std::string& arg = "");

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Callback> callbacks_;
};

}  // namespace eng
