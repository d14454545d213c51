/*
 * Asset names and writable names are turned into paths under two folders, whose defaults come from
 * the program's location and the environment. Reading by path first opens the file and tests its
 * type and size on the open descriptor, then reads it to the end under the cap of its kind.
 * Streams skip the first step and share the reading loop. Failures come back as an empty result or
 * false, with a reason for those callers that pass a string for it.
 */
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace eng {

namespace fs = std::filesystem;

// Built on first use, which is also when the default folders are worked out.
Files& Files::instance() {
  static Files files;
  return files;
}

std::string Files::assetPath(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  return (fs::path(assetsDir_) / name).string();
}

// Creates the folder on each call, so a caller can open the returned path for writing at once. A
// failure to create it is not reported here and shows when the file is opened.
std::string Files::writablePath(const std::string& name) const {
  makeDirs(writableDir_);
  return (fs::path(writableDir_) / name).string();
}

bool Files::assetExists(const std::string& name) const {
  // The error_code overload turns a failed lookup into false instead of an exception.
  std::error_code ec;
  return fs::is_regular_file(assetPath(name), ec);
}

std::optional<std::vector<unsigned char>> Files::readAsset(const std::string& name, FileKind kind,
                                                           std::string* why) const {
  return readFileBytes(assetPath(name), kind, why);
}

std::optional<std::string> Files::readAssetText(const std::string& name, FileKind kind, std::string* why) const {
  auto bytes = readAsset(name, kind, why);
  if (!bytes) return std::nullopt;
  // Bytes are copied as they are, zero bytes included, with no check of the encoding.
  return std::string(bytes->begin(), bytes->end());
}

std::string Files::defaultAssetsDir() {
  // An installed copy wins over the build tree, so an installed program does not depend on the
  // source folder.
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
  // Two steps up from the program: /usr/bin/mirabelt gives /usr/share/mirabelt.
  const fs::path data = exe.parent_path().parent_path() / "share" / "mirabelt";
  // Requiring the assets folder keeps an unrelated share/mirabelt from being taken for an install.
  return fs::is_directory(data / "assets", ec) ? data.string() : std::string();
}

// A variable that is set but empty counts as unset. With neither one, the folder is relative to
// the working directory.
std::string Files::defaultWritableDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mirabelt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mirabelt";
  return ".mirabelt";
}

namespace {

// Shifting by 20 divides by one MiB and rounds down, so 8388608 gives "8 MiB".
std::string capText(std::size_t cap) { return std::to_string(cap >> 20) + " MiB"; }

// Returns false so that a caller can set the reason and fail in one statement; a null why drops
// the reason.
bool failWith(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// Reads fd to its end; false when that passes `cap` or a read fails.
bool readAll(int fd, std::size_t cap, std::size_t expected, std::vector<unsigned char>& bytes, std::string* why) {
  // The spare byte leaves room for the read that finds the end. A 100-byte file gets a 101-byte
  // buffer: one read can fill 100, and the next returns 0 without the buffer growing.
  bytes.resize(std::min(expected, cap) + 1);
  std::size_t have = 0;
  for (;;) {
    // A full buffer must grow before the next read, since a read of zero bytes would return 0 and
    // pass for the end of the file.
    if (have == bytes.size()) {
      if (have > cap) return failWith(why, "is larger than " + capText(cap));
      // Doubles, but stops at cap + 1, because a single byte past the cap is enough to prove the
      // input too large.
      bytes.resize(std::min(bytes.size() * 2, cap + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      // A signal interrupted the read before it took any data, so it is tried again.
      if (errno == EINTR) continue;
      return failWith(why, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > cap) return failWith(why, "is larger than " + capText(cap));
  // Cuts off the unused tail, so the vector's size is the number of bytes read.
  bytes.resize(have);
  return true;
}

// Opens path for reading when it is a regular file within cap; -1 otherwise.
int openRegular(const std::string& path, std::size_t cap, std::size_t& size, std::string* why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    failWith(why, std::string("cannot be opened (") + std::strerror(errno) + ")");
    return -1;
  }
  // Zeroed so that the mode is defined when fstat fails; that case then reports "is not a regular
  // file".
  struct stat st {};
  // Tests the open descriptor, not the path, so the answer holds for the very file that is read,
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    failWith(why, S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    ::close(fd);
    return -1;
  }
  if (static_cast<unsigned long long>(st.st_size) > cap) {
    failWith(why, "is larger than " + capText(cap));
    ::close(fd);
    return -1;
  }
  size = static_cast<std::size_t>(st.st_size);
  // The caller owns the descriptor from here and must close it.
  return fd;
}

}  // namespace

std::size_t fileCap(FileKind kind) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  switch (kind) {
    case FileKind::Asset:
      return 64 * MiB;
    case FileKind::Document:
      return 8 * MiB;
    case FileKind::Script:
      return 16 * MiB;
    case FileKind::Settings:
      return 1 * MiB;
    case FileKind::HostFile:
      return 1 * MiB;
    case FileKind::Streamed:
      // Half the maximum, so that adding one to the cap or doubling a buffer within it in readAll
      // cannot overflow.
      return std::numeric_limits<std::size_t>::max() >> 1;
  }
  // Reached only by a value outside the enum; a cap of 0 then refuses everything but empty files.
  return 0;
}

std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path, FileKind kind, std::string* why) {
  std::size_t size = 0;
  // The size found here only sets the first buffer; readAll counts for itself.
  const int fd = openRegular(path, fileCap(kind), size, why);
  if (fd < 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  // A file that grows while it is read is held to the cap all the same.
  const bool ok = readAll(fd, fileCap(kind), size, bytes, why);
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

bool checkReadableFile(const std::string& path, FileKind kind, std::string* why) {
  std::size_t size = 0;
  // Opening the file also proves that this process may read it, which a lookup by path would not.
  const int fd = openRegular(path, fileCap(kind), size, why);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::vector<unsigned char>> readStream(int fd, FileKind kind, std::string* why) {
  std::vector<unsigned char> bytes;
  // A stream's length is unknown, so 64 KiB is just a first guess. The descriptor is not tested
  // for its type and stays open for the caller.
  if (!readAll(fd, fileCap(kind), 64 * 1024, bytes, why)) return std::nullopt;
  return bytes;
}

bool makeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // A folder that already exists is not an error, so repeated calls give true.
  return !ec;
}

}  // namespace eng
