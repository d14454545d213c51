#pragma once

#include <cstdio>
#include <string>

namespace eng {

// Writes what a person does in the window as a runner script: touches in the
// script's design units, keys, background and foreground, the host's own
// callbacks and answers, with `wait` for the virtual time between them. The
// time is counted in whole frames, so the headless runner replays each
// command between the same two frames as in the window.
//
// Answers the host made up during a frame are written before that frame
// (`answer` holds from then on), so the replayed call finds them.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Truncates the file and writes the header comment lines (given with their
  // "# "). false, with error set, when the file cannot be written.
  bool open(const std::string& path, const std::string& header, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // Writes the time since the last command and closes the file.
  void close();

  // Each frame of dt seconds, around the director's frame.
  void beginFrame(double dt);
  void endFrame();

  // "down", "move" or "up" at a point in script units.
  void touch(const char* phase, float x, float y);
  void key(const char* name);
  void background();
  void foreground();
  void host(const std::string& callback, const std::string& arg);
  void answer(const std::string& method, const std::string& text);

 private:
  void command(const std::string& line);
  void writeWait(double seconds);

  std::FILE* file_ = nullptr;
  std::string path_;
  double pending_ = 0;  // virtual time since the last command
  double frameDt_ = 0;
  bool inFrame_ = false;
};

// A number for a script line: up to `decimals` places, without trailing zeros.
std::string scriptNumber(double value, int decimals);

}  // namespace eng
