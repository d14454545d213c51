/*
 * Finds the first entry configured for a key and steps through its arguments under a lock.
 */
#include "host/host_keys.h"

namespace eng {

HostKeys::HostKeys(std::vector<DesktopHostKey> keys) : keys_(std::move(keys)), turns_(keys_.size(), 0) {}

std::optional<HostDelivery> HostKeys::deliveryForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < keys_.size(); ++i) {
    const DesktopHostKey& k = keys_[i];
    if (k.key != key) continue;
    std::string arg;
    // With two arguments, turns 0, 1 and 2 pick indexes 0, 1 and 0.
    if (!k.args.empty()) arg = k.args[turns_[i]++ % k.args.size()];
    return HostDelivery{k.callback, arg};
  }
  return std::nullopt;
}

}  // namespace eng
