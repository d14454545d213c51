#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace eng {

// Reads a skeleton file and its atlas (asset names) and the atlas's pictures
// (beside the atlas) through the texture cache. On failure logs one line
// naming the file and the reason (for the skeleton file, its atlas too) and
// returns nullptr.
std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonName, const std::string& atlasName, float scale);

struct SkeletonFiles {
  std::string json;
  std::string atlas;
  float scale = 1;
};

// For a screen that builds many figures at once: starts reading, decoding
// and parsing these skeletons on worker threads and returns. The first
// loadSkeletonData after it waits for them; for the same files and scale it
// is then left only the main thread's part: the pictures go into the texture
// cache and failures are logged, in the same order and with the same lines as
// without the prefetch. What an earlier prefetch left untaken is dropped.
void prefetchSkeletonData(const std::vector<SkeletonFiles>& files);

}  // namespace eng
