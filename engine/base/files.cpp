#include "engine/base/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace fs = std::filesystem;

Files& Files::instance() {
  static Files files;
  return files;
}

std::string Files::assetPath(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  return (fs::path(assetsDir_) / name).string();
}

std::string Files::writablePath(const std::string& name) const {
  makeDirs(writableDir_);
  return (fs::path(writableDir_) / name).string();
}

bool Files::assetExists(const std::string& name) const {
  std::error_code ec;
  return fs::is_regular_file(assetPath(name), ec);
}

std::optional<std::vector<unsigned char>> Files::readAsset(const std::string& name) const {
  return readFileBytes(assetPath(name));
}

std::optional<std::string> Files::readAssetText(const std::string& name) const {
  auto bytes = readAsset(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string Files::defaultAssetsDir() {
  if (std::string installed = installedDataDir(); !installed.empty()) return installed + "/assets";
#ifdef MIRABELT_SOURCE_DIR
  // A program in the build tree reads the source tree's assets.
  return std::string(MIRABELT_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

std::string Files::installedDataDir() {
  // Found from the program's own file, so that an install under any prefix
  // (or a moved one) works.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) return {};
  const fs::path data = exe.parent_path().parent_path() / "share" / "mirabelt";
  return fs::is_directory(data / "assets", ec) ? data.string() : std::string();
}

std::string Files::defaultWritableDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mirabelt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mirabelt";
  return ".mirabelt";
}

std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size <= 0 || !in.seekg(0)) {
    // No size to go by: read as a stream.
    in.clear();
    in.seekg(0);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(in.gcount()));  // a file cut while it was read
  return bytes;
}

bool makeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return !ec;
}

}  // namespace eng
