#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// What a file is read as. Each kind has a size cap far above any real file of
// it, so that a wrong or hostile file is refused before it is held in memory
// or parsed (docs/architecture.md lists the caps).
enum class FileKind {
  Asset,     // pictures, sounds, fonts: 64 MiB
  Document,  // skeleton JSON, atlases, property lists: 8 MiB
  Script,    // runner scripts: 16 MiB
  Settings,  // the settings store: 1 MiB
  HostFile,  // the desktop host's files: 1 MiB
  Streamed,  // videos, read in pieces as they play: no cap
};
std::size_t fileCap(FileKind kind);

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
  std::optional<std::vector<unsigned char>> readAsset(const std::string& name, FileKind kind = FileKind::Asset,
                                                      std::string* why = nullptr) const;
  std::optional<std::string> readAssetText(const std::string& name, FileKind kind = FileKind::Asset,
                                           std::string* why = nullptr) const;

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

// The one way files are read. Only a regular file within its kind's cap is
// read; anything else (missing, a folder, a FIFO, a device, too large) gives
// nullopt and, in *why, the reason ("is not a regular file"). A FIFO is never
// waited on.
std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path, FileKind kind = FileKind::Asset,
                                                        std::string* why = nullptr);
// The same test, for files a library opens by path itself (fonts, videos):
// true when `path` is a regular file within the cap, else false and *why.
bool checkReadableFile(const std::string& path, FileKind kind, std::string* why = nullptr);
// Reads an open descriptor (standard input) to its end under the cap.
std::optional<std::vector<unsigned char>> readStream(int fd, FileKind kind, std::string* why = nullptr);
bool makeDirs(const std::string& path);

}  // namespace eng
