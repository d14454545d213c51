#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Where the engine reads assets from and writes its files to.
class Files {
 public:
  static Files& instance();

  void setAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
  const std::string& assetsDir() const { return assetsDir_; }
  // The writable folder (settings store, saved pictures); created on demand.
  void setWritableDir(std::string dir) { writableDir_ = std::move(dir); }
  const std::string& writableDir() const { return writableDir_; }

  // Full path of an asset. Names are taken as they stand; an absolute name is
  // returned unchanged.
  std::string assetPath(const std::string& name) const;
  std::string writablePath(const std::string& name) const;

  bool assetExists(const std::string& name) const;
  std::optional<std::vector<unsigned char>> readAsset(const std::string& name) const;
  std::optional<std::string> readAssetText(const std::string& name) const;

  // The default folders: the bundled assets and a per-user data folder.
  static std::string defaultAssetsDir();
  static std::string defaultWritableDir();
  // The program's installed data, <prefix>/share/mirabelt beside
  // <prefix>/bin/mirabelt, when it has its assets there; "" otherwise (the
  // build tree).
  static std::string installedDataDir();

 private:
  std::string assetsDir_ = defaultAssetsDir();
  std::string writableDir_ = defaultWritableDir();
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path);
bool makeDirs(const std::string& path);

}  // namespace eng
