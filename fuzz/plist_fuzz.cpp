// The property-list reader on any bytes; what it reads, the writer writes
// back to a document that reads equal.
#include "fuzz/fuzz_support.h"
#include "plist/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  std::string error;
  std::optional<eng::Value> value = eng::parsePlist(fuzzing::text(data, size), error);
  if (!value) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const std::string written = eng::writePlist(*value);
  std::optional<eng::Value> again = eng::parsePlist(written, error);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *value);
  FUZZ_CHECK(eng::writePlist(*again) == written);
  return 0;
}
