#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/host_callbacks.h"

namespace eng {

// A key of a desktop host that delivers one of the app's callbacks. Each
// press takes the next of args, round and round ("" when there are none).
struct DesktopHostKey {
  std::string key;  // the key's name as SDL spells it: "F5"
  std::string callback;
  std::vector<std::string> args;
};

// A desktop host's keys and where each is in its round of arguments.
// Safe to use from any thread.
class HostKeys {
 public:
  explicit HostKeys(std::vector<DesktopHostKey> keys);
  // The callback a key stands for; each press moves on to the next argument.
  std::optional<HostDelivery> deliveryForKey(const std::string& key);

 private:
  std::mutex mutex_;
  std::vector<DesktopHostKey> keys_;
  std::vector<size_t> turns_;
};

}  // namespace eng
