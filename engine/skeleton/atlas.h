#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "render/texture.h"

namespace eng {

// One picture of a texture atlas.
struct AtlasPage {
  std::string name;           // picture file, relative to the atlas's folder
  int width = 0, height = 0;  // 0 when the header gives no size
  RefPtr<Texture> texture;    // set by the loader
};

// A rectangle of a page holding one picture, possibly stripped of its
// transparent border and stored turned 90 degrees counter-clockwise.
struct AtlasRegion {
  std::string name;
  int page = 0;                               // index into Atlas::pages()
  int x = 0, y = 0;                           // top-left corner in the page, y down
  int width = 0, height = 0;                  // packed size in the picture's own orientation
  int originalWidth = 0, originalHeight = 0;  // size before stripping
  int offsetX = 0, offsetY = 0;               // packed pixels' bottom-left inside the original
  bool rotate = false;
  int index = -1;
};

// The text atlas that goes with a skeleton file.
class Atlas {
 public:
  // nullptr and a reason in error for malformed text.
  static std::shared_ptr<Atlas> parse(std::string_view text, std::string& error);

  const std::vector<AtlasPage>& pages() const { return pages_; }
  std::vector<AtlasPage>& pages() { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }
  const AtlasRegion* findRegion(std::string_view name) const;

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
};

}  // namespace eng
