/*
 * Formatted text is measured, built and passed on as one line to standard error, if enabled, and
 * then to the trace.
 */
#include "base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/trace.h"

namespace eng {

// Atomic, because logging threads read it without a lock.
static std::atomic<bool> gLogToStderr{true};

void setLogToStderr(bool on) { gLogToStderr = on; }

void logLine(std::string_view text) {
  // The explicit length is needed because a string_view need not end in a zero byte.
  if (gLogToStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  Trace::instance().emit("log", {{"text", std::string(text)}});
}

void logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
  // second pass.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(args);
  logLine(text);
}

}  // namespace eng
