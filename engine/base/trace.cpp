/*
 * Events become single JSON lines, written to a file, a listener or both under one mutex, so lines
 * from different threads never mix. The first write error is kept until the file is closed, which
 * reports and clears it.
 */
#include "base/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace eng {

Trace& Trace::instance() {
  static Trace trace;
  return trace;
}

bool Trace::open(const std::string& path) {
  // Must come before the lock, since close() takes the same non-recursive mutex.
  close();
  if (path.empty()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  file_ = std::fopen(path.c_str(), "w");
  writeError_ = 0;
  return file_ != nullptr;
}

bool Trace::close(std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Closing can fail too, but an earlier write error takes precedence as the likelier cause.
  if (file_ && std::fclose(file_) != 0 && !writeError_) writeError_ = errno ? errno : EIO;
  file_ = nullptr;
  const int failed = writeError_;
  writeError_ = 0;
  if (failed && error) *error = std::strerror(failed);
  return failed == 0;
}

void Trace::setListener(Listener fn, void* user) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = fn;
  listenerUser_ = user;
}

void Trace::emit(const char* ev, nlohmann::json fields) {
  nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
  // A plain json object sorts its keys, so these fields come out in alphabetical order.
  for (auto& [key, value] : fields.items()) ordered[key] = value;
  emitOrdered(ev, ordered);
}

void Trace::emitOrdered(const char* ev, const nlohmann::ordered_json& fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_ && !listener_) return;
  nlohmann::ordered_json line;
  // Rounds to milliseconds: 1.23456 becomes 1.235.
  line["t"] = std::round(time_ * 1000.0) / 1000.0;
  line["ev"] = ev;
  for (auto& [key, value] : fields.items()) line[key] = value;
  write(line);
}

void Trace::write(nlohmann::ordered_json& line) {
  // Invalid UTF-8 is replaced, where the default handler would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (file_) {
    // Flushed per line, so finished events survive a crash of the program.
    const bool ok = std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!ok && !writeError_) writeError_ = errno ? errno : EIO;
  }
  // Called with mutex_ held, so a listener must not emit or log.
  if (listener_) listener_(text, listenerUser_);
}

}  // namespace eng
