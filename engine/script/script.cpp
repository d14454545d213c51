/*
 * Parses runner scripts and converts points between the script's design space and a view.
 * parseScript() goes line by line: it cuts the comment, trims, splits into words, then checks the
 * arguments for the command in the first word. The first bad line ends the parse with a message
 * and no commands, so nothing of a faulty script is played. Trimming, splitting and taking the
 * rest of a line share one set of blanks and therefore agree on where words begin.
 */
#include "script/script.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace eng {

// Scales each axis on its own and flips y, as the origins are at opposite ends. In a 512 x 384
// view, (256, 576) becomes (128, 96), and viewToScript() takes that back to (256, 576).
Vec2 scriptToView(Vec2 script, Size view) {
  return {script.x * view.width / kScriptWidth, view.height - script.y * view.height / kScriptHeight};
}

Vec2 viewToScript(Vec2 view, Size viewSize) {
  // Keeps the divisions below from dividing by zero.
  float w = viewSize.width > 0 ? viewSize.width : 1, h = viewSize.height > 0 ? viewSize.height : 1;
  return {view.x * kScriptWidth / w, kScriptHeight - view.y * kScriptHeight / h};
}

namespace {

// The whole word as a finite number (a NUL inside it is not the end of it).
bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" ends short of the word's end. The
  // finite test turns away "inf", "nan" and overflowing input such as "1e999".
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// A point's coordinate: a number a float holds.
bool parseCoordinate(const std::string& s, float& out) {
  double d = 0;
  // The range is tested before the cast, because converting a double beyond float's range is
  // undefined. 1e39 is a finite double but is refused here.
  if (!parseNumber(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Longer waits than this (some thirty years) are taken for a typo; the frame
// count of a wait stays far inside a long.
constexpr double kMaxWaitSeconds = 1e9;

// What separates words, and what trimming removes: one set for both, so a
// line that is not blank always has a first word.
constexpr const char* kBlanks = " \t\r\v\f";

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(kBlanks);
  // Past this test the line has a character to keep, so the search from the end always finds one.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(kBlanks);
  return s.substr(a, b - a + 1);
}

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  // Each round starts on a word's first character and leaves pos just behind the word. After the
  // last word the search finds nothing and the loop ends, so trailing blanks add no empty word.
  for (size_t pos = line.find_first_not_of(kBlanks); pos != std::string::npos;
       pos = line.find_first_not_of(kBlanks, pos)) {
    size_t end = line.find_first_of(kBlanks, pos);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The rest of a line after its first n words, trimmed.
std::string restAfter(const std::string& line, int words) {
  // Skips blanks and then a word, n times, leaving pos behind the nth word. "host greet a  b" with
  // 2 gives "a  b", inner blanks intact; with no argument after the name the result is empty.
  size_t pos = 0;
  for (int i = 0; i < words; ++i) {
    pos = line.find_first_not_of(kBlanks, pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(kBlanks, pos);
    if (pos == std::string::npos) return "";
  }
  return trim(line.substr(pos));
}

// Refuses whatever could lead out of the folder the file is meant for: a leading dot, which
// includes "..", and both kinds of slash.
bool isSafeFileName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

struct KeyName {
  const char* name;
  KeyCode code;
};
// Searched from the top by the parser and by both lookups. A new key needs just a row here to be
// accepted in scripts and written back under its name.
const KeyName kKeys[] = {{"back", KeyCode::Back},     {"escape", KeyCode::Escape},       {"enter", KeyCode::Enter},
                         {"space", KeyCode::Space},   {"backspace", KeyCode::Backspace}, {"menu", KeyCode::Menu},
                         {"letter", KeyCode::Letter}, {"other", KeyCode::Unknown}};

}  // namespace

// Never fails: a name outside the table gives Unknown, the code "other" has too.
KeyCode scriptKeyCode(const std::string& name) {
  for (const KeyName& k : kKeys)
    if (name == k.name) return k.code;
  return KeyCode::Unknown;
}

const char* scriptKeyName(KeyCode key) {
  for (const KeyName& k : kKeys)
    if (key == k.code) return k.name;
  return "other";
}

// An empty text, or one with nothing but comments, is a valid script of no commands. error is
// written only on failure.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
  using Kind = ScriptCommand::Kind;
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number matches the line in an editor.
    ++lineNo;
    std::string line = raw;
    // A hash starts a comment anywhere, even inside a host argument or an answer's text.
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    const std::vector<std::string> w = splitWords(line);
    const std::string& cmd = w[0];
    // Captures by reference, so it reports the current line. The returned nullopt converts to the
    // function's own result type, which lets each check fail in one statement.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": '" + trim(raw) + "'";
      return std::nullopt;
    };
    ScriptCommand c{Kind::Quit};
    c.line = lineNo;
    if (cmd == "wait") {
      // The checks run left to right: the word count guards w[1], and the comparisons see only a
      // finite number. Both 0 and the maximum itself pass.
      if (w.size() != 2 || !parseNumber(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxWaitSeconds)
        return fail("wait wants seconds");
      c.kind = Kind::Wait;
    } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
      // Only the form is checked. Negative coordinates and points beyond 1024 x 768 are accepted
      // and land outside the view.
      if (w.size() != 3 || !parseCoordinate(w[1], c.x) || !parseCoordinate(w[2], c.y)) return fail(cmd + " wants X Y");
      c.kind = cmd == "tap" ? Kind::Tap : cmd == "down" ? Kind::Down : cmd == "move" ? Kind::Move : Kind::Up;
    } else if (cmd == "key") {
      if (w.size() != 2) return fail("key wants a key name");
      bool known = false;
      // Looks in the table rather than calling scriptKeyCode(), which would answer a misspelt key
      // with Unknown.
      for (const KeyName& k : kKeys) known = known || w[1] == k.name;
      if (!known) return fail("unknown key");
      c.kind = Kind::Key;
      c.name = w[1];
    } else if (cmd == "background" || cmd == "foreground" || cmd == "dump" || cmd == "quit") {
      if (w.size() != 1) return fail(cmd + " takes no arguments");
      c.kind = cmd == "background"   ? Kind::Background
               : cmd == "foreground" ? Kind::Foreground
               : cmd == "dump"       ? Kind::Dump
                                     : Kind::Quit;
    } else if (cmd == "host" || cmd == "host-thread") {
      if (w.size() < 2) return fail(cmd + " wants a method name");
      c.kind = cmd == "host" ? Kind::Host : Kind::HostThread;
      c.name = w[1];
      // Taken from the line, not from w, so that an argument with several words arrives with its
      // spacing.
      c.text = restAfter(line, 2);
    } else if (cmd == "answer") {
      if (w.size() < 2) return fail("answer wants a method name and a text");
      c.kind = Kind::Answer;
      c.name = w[1];
      c.text = restAfter(line, 2);
    } else if (cmd == "screenshot") {
      if (w.size() != 2) return fail("screenshot wants a file name");
      const std::string& f = w[1];
      // At least one character must precede the extension: ".png" alone is refused and "a.png"
      // passes. The length test also has to come first, or size() - 4 could wrap. The comparison
      // is case-sensitive, so "a.PNG" fails.
      if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0) return fail("screenshot names a .png file");
      if (!isSafeFileName(f)) return fail("screenshot wants a plain file name");
      c.kind = Kind::Screenshot;
      c.name = f;
    } else {
      return fail("unknown command");
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace eng
