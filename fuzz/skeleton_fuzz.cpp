// The skeleton file reader on any text, against the atlases of the seeds;
// a skeleton it accepts is then posed through every animation on two tracks.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data.h"

namespace {

// One atlas with the regions of every seed's own atlas, pages one after another.
std::shared_ptr<eng::Atlas> seedAtlas() {
  std::string text;
  for (const char* file :
       {"tests/fixtures/skeleton/tiny.atlas", "assets/Parrot_Shadow.atlas", "assets/Snake_Shadow.atlas"}) {
    text += "\n" + fuzzing::sourceFile(file) + "\n";
  }
  std::string error;
  std::shared_ptr<eng::Atlas> atlas = eng::Atlas::parse(text, error);
  if (!atlas) fuzzing::fail("the seed atlases do not read", __FILE__, __LINE__);
  return atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  static const std::shared_ptr<eng::Atlas> atlas = seedAtlas();
  std::string error;
  std::shared_ptr<eng::SkeletonData> skeletonData =
      eng::SkeletonData::parse(fuzzing::text(data, size), atlas, 0.5f, error);
  if (!skeletonData) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  eng::Skeleton skeleton(skeletonData);
  eng::AnimationState state(skeletonData);
  std::vector<eng::AttachmentQuad> quads;
  auto pose = [&](float dt) {
    state.update(dt);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    skeleton.computeQuads(quads);
    skeleton.boundingBox();
  };
  const std::vector<std::string> names = skeletonData->animationNames();
  const size_t count = std::min<size_t>(names.size(), 6);
  for (size_t i = 0; i < count; ++i) {
    FUZZ_CHECK(state.setAnimation(0, names[i], true) != nullptr);
    state.addAnimation(0, names[(i + 1) % names.size()], false, 0);
    state.addAnimation(1, names[i], false, 0.25f);
    for (float dt : {0.0f, 0.1f, 0.37f, 1.5f, 0.016f}) pose(dt);
    skeleton.setSlotsToSetupPose();
    pose(0.5f);
  }
  state.clearTracks();
  skeleton.setToSetupPose();
  pose(0);
  return 0;
}
