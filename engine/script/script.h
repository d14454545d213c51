#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "core/input/event_dispatcher.h"

namespace eng {

// One line of a runner script.
struct ScriptCommand {
  enum class Kind {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Key,
    Background,
    Foreground,
    Host,
    HostThread,
    Answer,
    Screenshot,
    Dump,
    Quit
  };
  Kind kind;
  int line = 0;
  double seconds = 0;  // wait
  float x = 0, y = 0;  // tap, down, move, up: design units, origin bottom left
  std::string name;    // key name, host method, screenshot file
  std::string text;    // host argument, answer text
};

// The key a script's `key NAME` releases ("back", "enter", ..., "letter" for
// any letter key, "other" for the rest), and the name a key is written under.
KeyCode scriptKeyCode(const std::string& name);
const char* scriptKeyName(KeyCode key);

// Script points are in the 1024 x 768 design of the app's screens, origin
// bottom left; the view's points have theirs top left. Each maps one onto a
// view of the given size; viewToScript takes a view of no size as 1 x 1.
constexpr float kScriptWidth = 1024, kScriptHeight = 768;
Vec2 scriptToView(Vec2 script, Size view);
Vec2 viewToScript(Vec2 view, Size viewSize);

// Parses a whole script before anything runs. On error returns nullopt and
// sets error to "line N: ..." naming the offending line.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);

}  // namespace eng
