// The host's answer to the category screen's live check: the first byte is
// how many rows were asked about, the rest is the answer. One result per
// field up to the rows asked about, each the field's leading integer as the
// host's scale callback reads its text.
#include <string>

#include "AndroidJNI.h"
#include "Other_Games.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  if (size == 0) return 0;
  const size_t queried = data[0] % 16;
  const std::string answer(fuzzing::text(data + 1, size - 1));
  const std::vector<int> results = Other_Games::Parse_Live_Answer(answer, queried);
  if (answer.empty()) {
    FUZZ_CHECK(results.empty());
    return 0;
  }
  size_t fields = 0, start = 0;
  for (;;) {
    const size_t colon = answer.find(':', start);
    const std::string field = answer.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (fields < queried) {
      FUZZ_CHECK(fields < results.size());
      FUZZ_CHECK(results[fields] == LeadingInt(field));
    }
    ++fields;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  FUZZ_CHECK(results.size() == std::min(fields, queried));
  return 0;
}
