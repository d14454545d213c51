// The leading integer of the host's scale text, against a plain reading of
// the rule, and through the scale callback as the host delivers it.
#include <climits>
#include <cstdint>
#include <string>

#include "AndroidJNI.h"
#include "Globals.h"
#include "base/main_queue.h"
#include "demoClass.h"
#include "fuzz/fuzz_support.h"
#include "host/host_callbacks.h"
#include "host/scripted/scripted_host_bridge.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Skips blanks, takes at most one sign, then reads digits and clamps to int. A second sign ends
// the number, so "+-5" gives 0.
int expected(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  while (i < text.size() && text[i] == '0') ++i;
  std::string digits;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') digits += text[i++];
  // Leading zeros are already gone, so more than ten digits is surely out of range, and stoll
  // never sees a number too long for it. Ten digits can still be too many: "-2147483649" passes
  // here and is clamped to INT_MIN below.
  if (digits.size() > 10) return negative ? INT_MIN : INT_MAX;
  const int64_t n = digits.empty() ? 0 : std::stoll(digits);
  const int64_t value = negative ? -n : n;
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  static eng::ScriptedHostBridge* host = [] {
    auto* bridge = new eng::ScriptedHostBridge(demoClass::hostClassTable());
    eng::setHostBridge(bridge);
    RegisterAndroidJNINatives();
    return bridge;
  }();
  const std::string text(fuzzing::text(data, size));
  const int n = LeadingInt(text);
  FUZZ_CHECK(n == expected(text));

  // The host's strings end at the first NUL.
  const std::string delivered = text.substr(0, text.find('\0'));
  ScalePixels = 0;
  IsScaleWithAnimation = false;
  FUZZ_CHECK(eng::HostCallbacks::instance().deliver("ScaleMyView", text));
  eng::MainQueue::instance().drain();
  // Only a percentage from 1 to 100 changes the view.
  const int percent = LeadingInt(delivered);
  const bool taken = percent >= 1 && percent <= 100;
  FUZZ_CHECK(IsScaleWithAnimation == taken);
  FUZZ_CHECK(ScalePixels == (taken ? static_cast<float>(percent + 1) : 0.0f));
  FUZZ_CHECK(host->liveRefs() == 0);
  return 0;
}
