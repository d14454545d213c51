#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// The run's event trace: JSON Lines, one event per line, in the order the
// events happen. Every event carries "t" (virtual seconds since launch) and
// "ev". Safe to call from any thread.
class Trace {
 public:
  static Trace& instance();

  // Opens (truncates) the trace file; an empty path closes it.
  bool open(const std::string& path);
  // False, with the reason in *error, when any line could not be written
  // (a full disk) or the file could not be closed.
  bool close(std::string* error = nullptr);
  bool enabled() const { return file_ != nullptr; }

  // The virtual clock, advanced by the director each frame.
  void setTime(double seconds) { time_ = seconds; }
  double time() const { return time_; }

  void emit(const char* ev, nlohmann::json fields = nlohmann::json::object());
  // Keeps the fields' own order (the node tree of a dump).
  void emitOrdered(const char* ev, const nlohmann::ordered_json& fields);

  // Test hook: called with every event line as it is written (even with no file).
  using Listener = void (*)(const std::string& line, void* user);
  void setListener(Listener fn, void* user);

 private:
  Trace() = default;
  void write(nlohmann::ordered_json& line);
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  int writeError_ = 0;  // the first failed write's errno
  double time_ = 0;
  Listener listener_ = nullptr;
  void* listenerUser_ = nullptr;
};

}  // namespace eng
