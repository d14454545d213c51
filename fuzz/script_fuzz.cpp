// The runner's script reader on any text: an error names a line of the text;
// a script it accepts has its commands in line order with sound values.
#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  const std::string text(fuzzing::text(data, size));
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::string error;
  auto script = eng::parseScript(text, error);
  if (!script) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    const int line = std::atoi(error.c_str() + 5);
    FUZZ_CHECK(line >= 1 && line <= lines);
    return 0;
  }
  int last = 0;
  for (const eng::ScriptCommand& c : *script) {
    FUZZ_CHECK(c.line > last && c.line <= lines);
    last = c.line;
    FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= 1e9);
    FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y));
    if (c.kind == eng::ScriptCommand::Kind::Screenshot) {
      FUZZ_CHECK(c.name.find('/') == std::string::npos && c.name[0] != '.');
    }
  }
  return 0;
}
