/*
 * Turns script text into a list of commands, one per line that is not blank or a comment.
 * parseScript() splits each line into words, checks their number and form for the command named by
 * the first word, and gives up at the first bad line, so a caller gets the whole script or none of
 * it. One key table serves the parser's check and the lookups in both directions.
 */
#include "engine/runner/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

// The number must fill the word, so "1.5x" fails, and it must be finite, so "inf", "nan" and
// "1e999" fail too. out may be overwritten even when the result is false.
bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

std::string trim(const std::string& s) {
  // The carriage return is in the set so that files with CRLF line ends parse the same; getline
  // leaves it on the line.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The rest of a line after its first n words, trimmed.
std::string restAfter(const std::string& line, int words) {
  // Walks the original line rather than joining words, which keeps inner spacing: two words off
  // "host greet a  b" leaves "a  b". A line that ends with its nth word gives an empty string.
  size_t pos = 0;
  for (int i = 0; i < words; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  return trim(line.substr(pos));
}

// Keeps a name directly inside its folder: the leading dot rule covers "." and "..", the other two
// rule out separators of both kinds.
bool isSafeFileName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

struct KeyName {
  const char* name;
  KeyCode code;
};
// Each name and each code appears once, so a name turned into a code and back is unchanged.
const KeyName kKeys[] = {{"back", KeyCode::Back},   {"escape", KeyCode::Escape},       {"enter", KeyCode::Enter},
                         {"space", KeyCode::Space}, {"backspace", KeyCode::Backspace}, {"menu", KeyCode::Menu},
                         {"letter", KeyCode::Letter}, {"other", KeyCode::Unknown}};

}  // namespace

// An unlisted name gives the same code as "other", so this result cannot tell a misspelt key;
// parseScript() checks the table itself.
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

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
  using Kind = ScriptCommand::Kind;
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    // The cut comes before the split and knows no quoting: "host say a#b" passes just "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    const std::string& cmd = w[0];
    // Quotes the raw line, comment included, so that the message matches what stands in the
    // script.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": '" + trim(raw) + "'";
      return std::nullopt;
    };
    // Quit is only a starting value; every branch that reaches push_back sets the kind.
    ScriptCommand c{Kind::Quit};
    c.line = lineNo;
    if (cmd == "wait") {
      // The size test comes first because w[1] may not exist. A wait of 0 is accepted.
      if (w.size() != 2 || !parseNumber(w[1], c.seconds) || c.seconds < 0) return fail("wait wants seconds");
      c.kind = Kind::Wait;
    } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
      double x = 0, y = 0;
      if (w.size() != 3 || !parseNumber(w[1], x) || !parseNumber(w[2], y)) return fail(cmd + " wants X Y");
      c.kind = cmd == "tap" ? Kind::Tap : cmd == "down" ? Kind::Down : cmd == "move" ? Kind::Move : Kind::Up;
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
    } else if (cmd == "key") {
      if (w.size() != 2) return fail("key wants a key name");
      bool known = false;
      for (const KeyName& k : kKeys) known = known || w[1] == k.name;
      if (!known) return fail("unknown key");
      c.kind = Kind::Key;
      c.name = w[1];
    } else if (cmd == "background" || cmd == "foreground" || cmd == "dump" || cmd == "quit") {
      if (w.size() != 1) return fail(cmd + " takes no arguments");
      c.kind = cmd == "background" ? Kind::Background
               : cmd == "foreground" ? Kind::Foreground
               : cmd == "dump"       ? Kind::Dump
                                     : Kind::Quit;
    } else if (cmd == "host" || cmd == "host-thread") {
      if (w.size() < 2) return fail(cmd + " wants a method name");
      c.kind = cmd == "host" ? Kind::Host : Kind::HostThread;
      c.name = w[1];
      c.text = restAfter(line, 2);
    } else if (cmd == "answer") {
      if (w.size() < 2) return fail("answer wants a method name and a text");
      c.kind = Kind::Answer;
      c.name = w[1];
      c.text = restAfter(line, 2);
    } else if (cmd == "screenshot") {
      if (w.size() != 2) return fail("screenshot wants a file name");
      const std::string& f = w[1];
      // Five characters are the least for a name before ".png", as in "a.png"; the test also keeps
      // size() - 4 from wrapping below zero.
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
