// The skeleton atlas reader on any text: every region it keeps lies on a page
// it read and is found by its name; an atlas it accepts then carries the
// fixture skeleton, posed.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  static const std::string skeletonJson = fuzzing::sourceFile("tests/fixtures/skeleton/tiny.json");
  std::string error;
  std::shared_ptr<eng::Atlas> atlas = eng::Atlas::parse(fuzzing::text(data, size), error);
  if (!atlas) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const eng::AtlasRegion& region : atlas->regions()) {
    FUZZ_CHECK(region.page >= 0 && static_cast<size_t>(region.page) < atlas->pages().size());
    FUZZ_CHECK(atlas->findRegion(region.name) != nullptr);
  }
  std::shared_ptr<eng::SkeletonData> skeletonData = eng::SkeletonData::parse(skeletonJson, atlas, 1, error);
  if (!skeletonData) return 0;
  eng::Skeleton skeleton(skeletonData);
  skeleton.updateWorldTransform();
  std::vector<eng::AttachmentQuad> quads;
  skeleton.computeQuads(quads);
  skeleton.boundingBox();
  return 0;
}
