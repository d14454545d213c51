/*
 * Turns input into script lines, with a wait line for the virtual time before each. beginFrame
 * adds the frame's dt to pending_; the next command writes that sum as a wait, resets it and then
 * writes its own line. Touches, keys, background, foreground and host callbacks all go through
 * command, while an answer given inside a frame takes its own path. Without an open file nothing
 * is written.
 */
#include "desktop/session_recorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "base/log.h"

namespace eng {

std::string scriptNumber(double value, int decimals) {
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // With 3 decimals 12.500 becomes 12.5 and 3.000 becomes 3. The test for a point keeps a number
  // printed with 0 decimals, such as 100, from losing its own zeros.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

namespace {

// Script lines end at a newline and a "#" starts a comment; neither may
// appear inside a recorded text.
std::string scriptText(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '#' || c == '\n' || c == '\r') c = ' ';
  if (out != text) logf("record: '%s' is written as '%s'", text.c_str(), out.c_str());
  return out;
}

}  // namespace

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string& path, const std::string& header, std::string& error) {
  close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the record file '" + path + "': " + std::strerror(errno);
    return false;
  }
  path_ = path;
  pending_ = 0;
  inFrame_ = false;
  std::fputs(header.c_str(), file_);
  if (!header.empty() && header.back() != '\n') std::fputc('\n', file_);
  std::fflush(file_);
  return true;
}

void SessionRecorder::close() {
  if (!file_) return;
  // The time after the last command is written too, so the replay runs as long as the recording
  // did.
  writeWait(pending_);
  pending_ = 0;
  std::fclose(file_);
  file_ = nullptr;
}

void SessionRecorder::beginFrame(double dt) {
  pending_ += dt;
  frameDt_ = dt;
  inFrame_ = true;
}

void SessionRecorder::endFrame() { inFrame_ = false; }

void SessionRecorder::writeWait(double seconds) {
  // Nine places keep a count of frames exact for any session length.
  if (file_ && seconds > 1e-12) std::fprintf(file_, "wait %s\n", scriptNumber(seconds, 9).c_str());
}

void SessionRecorder::command(const std::string& line) {
  if (!file_) return;
  writeWait(pending_);
  pending_ = 0;
  std::fprintf(file_, "%s\n", line.c_str());
  // Flushed line by line, so what was recorded so far is in the file even if the program dies.
  std::fflush(file_);
}

void SessionRecorder::touch(const char* phase, float x, float y) {
  command(std::string(phase) + " " + scriptNumber(x, 3) + " " + scriptNumber(y, 3));
}

void SessionRecorder::key(const char* name) { command(std::string("key ") + name); }
void SessionRecorder::background() { command("background"); }
void SessionRecorder::foreground() { command("foreground"); }

void SessionRecorder::host(const std::string& callback, const std::string& arg) {
  std::string a = scriptText(arg);
  command("host " + scriptText(callback) + (a.empty() ? "" : " " + a));
}

void SessionRecorder::answer(const std::string& method, const std::string& text) {
  if (!file_) return;
  std::string line = "answer " + scriptText(method) + " " + scriptText(text);
  if (!inFrame_) {
    command(line);
    return;
  }
  // Asked for during a frame: the answer goes before that frame.
  writeWait(pending_ - frameDt_);
  // beginFrame has already counted the running frame. With frames of 0.1 and 0.3 pending, 0.2 is
  // written before the answer and 0.1 stays for the next command; a second answer in the same
  // frame then writes no wait.
  pending_ = frameDt_;
  std::fprintf(file_, "%s\n", line.c_str());
  std::fflush(file_);
}

}  // namespace eng
