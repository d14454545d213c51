#pragma once

#include <string_view>

namespace eng {

// The engine's log: each line goes to standard error and to the trace as a
// "log" event.
void logLine(std::string_view text);
// printf-style; the formatted line is bounded only by memory, never truncated.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Silences the standard-error copy (tests and benchmarks); the trace keeps it.
void setLogToStderr(bool on);

}  // namespace eng
