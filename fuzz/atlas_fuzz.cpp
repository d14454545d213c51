// The skeleton atlas reader on any text: every region it keeps lies on a page
// it read and is found by its name.
#include "engine/skeleton/atlas.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  std::string error;
  std::shared_ptr<eng::Atlas> atlas = eng::Atlas::parse(fuzzing::text(data, size), &error);
  if (!atlas) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const eng::AtlasRegion& region : atlas->regions()) {
    FUZZ_CHECK(region.page >= 0 && static_cast<size_t>(region.page) < atlas->pages().size());
    FUZZ_CHECK(atlas->findRegion(region.name) != nullptr);
  }
  return 0;
}
