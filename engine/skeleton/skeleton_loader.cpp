#include "skeleton/skeleton_loader.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "base/files.h"
#include "base/log.h"
#include "base/workers.h"
#include "render/image_decoder.h"
#include "render/texture.h"

namespace eng {

namespace {

constexpr unsigned kMaxReaders = 8;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct PagePicture {
  std::string file;
  bool decoded = false;                               // false: the texture cache held it when the atlas was read
  std::unique_ptr<SDL_Surface, SurfaceFree> surface;  // null when it could not be decoded
  std::string why;
};

// What reading a skeleton found, before anything shared was touched, so that
// it can happen on any thread.
struct ReadSkeleton {
  std::shared_ptr<Atlas> atlas;
  std::vector<PagePicture> pages;  // up to the first that failed
  std::shared_ptr<SkeletonData> data;
  std::string failedFile;  // empty when nothing failed
  std::string why;
  bool againstAtlas = false;  // the skeleton file failed as read against its atlas
};

// Whether the texture cache holds `file`, and its size when it does.
using HeldPicture = std::function<bool(const std::string& file, int& width, int& height)>;

// "dir/file.atlas" + "page.png" -> "dir/page.png".
std::string besideFile(const std::string& file, const std::string& name) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

ReadSkeleton readSkeleton(const SkeletonFiles& files, const HeldPicture& held) {
  ReadSkeleton r;
  auto fail = [&r](const std::string& file, std::string why) {
    r.failedFile = file;
    r.why = std::move(why);
  };
  const Files& assets = Files::instance();
  std::string why;
  const auto atlasText = assets.readAssetText(files.atlas, FileKind::Document, &why);
  if (!atlasText) {
    fail(files.atlas, why);
    return r;
  }
  r.atlas = Atlas::parse(*atlasText, why);
  if (!r.atlas) {
    fail(files.atlas, why);
    return r;
  }
  // A page without a size in its header takes its picture's.
  for (AtlasPage& page : r.atlas->pages()) {
    const std::string file = besideFile(files.atlas, page.name);
    if (!assets.assetExists(file)) {
      fail(files.atlas, "its picture '" + file + "' is missing");
      return r;
    }
    PagePicture& picture = r.pages.emplace_back();
    picture.file = file;
    int width = 0, height = 0;
    if (!held(file, width, height)) {
      picture.decoded = true;
      picture.surface.reset(decodeImageFile(assets.assetPath(file), picture.why));
      if (!picture.surface) {
        fail(files.atlas, "its picture '" + file + "' cannot be decoded");
        return r;
      }
      width = picture.surface->w;
      height = picture.surface->h;
    }
    if (page.width <= 0 || page.height <= 0) {
      page.width = width;
      page.height = height;
    }
  }
  const auto json = assets.readAssetText(files.json, FileKind::Document, &why);
  if (!json) {
    fail(files.json, why);
    return r;
  }
  r.data = SkeletonData::parse(*json, r.atlas, files.scale, why);
  if (!r.data) {
    fail(files.json, why);
    r.againstAtlas = true;
  }
  return r;
}

// The main thread's part: the pages' pictures into the texture cache, and the
// log line of a failure.
std::shared_ptr<SkeletonData> finishSkeleton(ReadSkeleton& r, const SkeletonFiles& files) {
  TextureCache& cache = TextureCache::instance();
  for (size_t i = 0; i < r.pages.size(); ++i) {
    PagePicture& picture = r.pages[i];
    Texture* texture =
        picture.decoded ? cache.adopt(picture.file, picture.surface.release(), picture.why) : cache.load(picture.file);
    if (!texture) {
      logf("skeleton \"%s\": its picture '%s' cannot be decoded", files.atlas.c_str(), picture.file.c_str());
      return nullptr;
    }
    r.atlas->pages()[i].texture = texture;
  }
  if (r.failedFile.empty()) return r.data;
  if (r.againstAtlas) {
    // A region the skeleton file names may be what the atlas lost.
    logf("skeleton \"%s\" (atlas \"%s\"): %s", files.json.c_str(), files.atlas.c_str(), r.why.c_str());
  } else {
    logf("skeleton \"%s\": %s", r.failedFile.c_str(), r.why.c_str());
  }
  return nullptr;
}

// Skeletons being read on worker threads. Only the main thread calls it.
class PrefetchBatch {
 public:
  ~PrefetchBatch() { finish(); }

  void start(const std::vector<SkeletonFiles>& files) {
    finish();
    files_ = files;
    reads_.clear();
    reads_.resize(files.size());
    taken_.assign(files.size(), false);
    next_ = 0;
    // The readers see the cache as it is now; a picture it holds is not decoded again.
    held_.clear();
    const TextureCache& cache = TextureCache::instance();
    for (const std::string& name : cache.names()) {
      if (const Texture* texture = cache.find(name)) held_[name] = {texture->width(), texture->height()};
    }
    initImageDecoding();
    const size_t readers = std::min<size_t>({files.size(), workerThreadCount(), kMaxReaders});
    for (size_t i = 0; i < readers; ++i) {
      try {
        threads_.emplace_back([this] { read(); });
      } catch (const std::system_error&) {
        break;  // finish() reads what is left
      }
    }
  }

  // The read of these files when the batch holds one not yet taken; waits
  // for the whole batch.
  std::optional<ReadSkeleton> take(const SkeletonFiles& files) {
    finish();
    for (size_t i = 0; i < files_.size(); ++i) {
      const SkeletonFiles& f = files_[i];
      if (taken_[i] || f.json != files.json || f.atlas != files.atlas || f.scale != files.scale) continue;
      taken_[i] = true;
      return std::move(reads_[i]);
    }
    return std::nullopt;
  }

 private:
  void read() {
    const HeldPicture isHeld = [this](const std::string& file, int& width, int& height) {
      auto it = held_.find(file);
      if (it == held_.end()) return false;
      std::tie(width, height) = it->second;
      return true;
    };
    for (size_t i; (i = next_++) < files_.size();) reads_[i] = readSkeleton(files_[i], isHeld);
  }

  // Reads what no reader has taken yet here, and waits for the readers.
  void finish() {
    if (next_ < files_.size()) read();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  std::vector<SkeletonFiles> files_;
  std::vector<ReadSkeleton> reads_;
  std::vector<bool> taken_;
  std::unordered_map<std::string, std::pair<int, int>> held_;
  std::atomic<size_t> next_{0};
  std::vector<std::thread> threads_;
};

PrefetchBatch& prefetchBatch() {
  static PrefetchBatch batch;
  return batch;
}

}  // namespace

std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonName, const std::string& atlasName, float scale) {
  const SkeletonFiles files{jsonName, atlasName, scale};
  if (std::optional<ReadSkeleton> read = prefetchBatch().take(files)) return finishSkeleton(*read, files);
  ReadSkeleton read = readSkeleton(files, [](const std::string& file, int& width, int& height) {
    const Texture* texture = TextureCache::instance().find(file);
    if (!texture) return false;
    width = texture->width();
    height = texture->height();
    return true;
  });
  return finishSkeleton(read, files);
}

void prefetchSkeletonData(const std::vector<SkeletonFiles>& files) { prefetchBatch().start(files); }

}  // namespace eng
