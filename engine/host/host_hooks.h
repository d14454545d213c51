#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_callbacks.h"

namespace eng {

// What a script's host commands reach, and what a window run asks of a host
// that acts by itself; the host backend fills them in. Each returns false
// when the host has no such method.
struct HostHooks {
  std::function<bool(const std::string& method, const std::string& arg)> deliver;
  std::function<bool(const std::string& method, const std::string& arg)> deliverFromThread;
  std::function<void(const std::string& method, const std::string& text)> answer;

  // Window runs, for a host that acts by itself (a desktop host); each may
  // stay empty.
  // The callbacks the host wants delivered by virtual time `now`.
  std::function<std::vector<HostDelivery>(double now)> due;
  // The callback a key of the host's own stands for ("F5"), if any.
  std::function<std::optional<HostDelivery>(const std::string& key)> keyDelivery;
  // Installs the observer told of every answer the host makes up itself, so
  // that a recorded session can replay it.
  using AnswerObserver = std::function<void(const std::string& method, const std::string& text)>;
  std::function<void(AnswerObserver)> watchAnswers;
};

}  // namespace eng
