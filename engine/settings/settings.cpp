#include "settings/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/log.h"
#include "base/trace.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// to_chars without a precision gives the shortest text that reads back as the same float,
// independent of locale. It writes no terminating zero, so the string is built from the returned
// end pointer.
std::string floatText(float v) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// The double nearest to the float's shortest decimal form, so 0.1f is written
// as 0.1 rather than 0.10000000149011612; it still reads back as the same float.
double floatAsDouble(float v) {
  std::string text = floatText(v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

// JSON numbers cannot express NaN or infinity, so these become strings, which entryFromJson()
// turns back into floats.
json floatToJson(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return floatAsDouble(v);
}

// One stored entry from the file; nullopt when it is not of our shape.
template <class Entry>
std::optional<Entry> entryFromJson(const json& item) {
  if (!item.is_object() || item.size() != 2 || !item.contains("type") || !item.contains("value")) {
    return std::nullopt;
  }
  const json& type = item["type"];
  const json& value = item["value"];
  if (!type.is_string()) return std::nullopt;
  const std::string& name = type.get_ref<const std::string&>();
  if (name == "bool" && value.is_boolean()) return Entry(value.get<bool>());
  if (name == "int" && value.is_number_integer()) {
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // form needs its own range check. 2147483648 is rejected here rather than wrapped to a
    // negative int.
    if (value.is_number_unsigned()) {
      auto u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
      return Entry(static_cast<int32_t>(u));
    }
    auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return Entry(static_cast<int32_t>(i));
  }
  if (name == "float") {
    // Accepts integer literals as well, so a float written as 1 still loads.
    if (value.is_number()) return Entry(static_cast<float>(value.get<double>()));
    if (value == "nan") return Entry(std::numeric_limits<float>::quiet_NaN());
    if (value == "inf") return Entry(std::numeric_limits<float>::infinity());
    if (value == "-inf") return Entry(-std::numeric_limits<float>::infinity());
    return std::nullopt;
  }
  if (name == "string" && value.is_string()) return Entry(value.get<std::string>());
  return std::nullopt;
}

// First free name among "<path>.corrupt", "<path>.corrupt.1", ...
std::string corruptName(const std::string& path) {
  std::error_code ec;
  std::string name = path + ".corrupt";
  // exists() follows links and reports a dangling one as missing. The is_symlink() test counts
  // that name as taken, since the later rename would replace the link.
  for (int n = 1; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n) {
    name = path + ".corrupt." + std::to_string(n);
  }
  return name;
}

// write() may accept fewer bytes than asked, so the loop advances by what was taken until nothing
// is left. A call interrupted by a signal before writing is simply repeated; another error ends it
// with false.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// An exclusive lock on "<path>.lock", held while the store's files change:
// another program on the same folder (a second copy of the app) then never
// takes a temp file that is being written for a leftover.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) {
    const std::string name = path + ".lock";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
      error_ = name + ": " + std::strerror(errno);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = name + ": " + std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

// Leftovers of flushes that never finished: "<path>.tmp" and "<path>.tmp.*".
// Only called under the folder lock, when no flush is under way.
void removeLeftoverTemps(const std::string& path) {
  const fs::path store(path);
  fs::path folder = store.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = store.filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != prefix && name.rfind(prefix + ".", 0) != 0) continue;
    std::error_code removed;
    if (fs::remove(it->path(), removed)) logf("settings: removed unfinished %s", it->path().c_str());
  }
}

// Creates a temp file of its own beside path: "<path>.tmp.<pid>.<n>".
int createTemp(const std::string& path, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Entry names for a log line: the first few, each cut short.
std::string entryList(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size() && i < 5; ++i) {
    if (i) out += ", ";
    out += "\"" + keys[i].substr(0, 64) + "\"";
  }
  if (keys.size() > 5) out += ", ...";
  return out;
}

// Syncing a file does not guarantee that its name in the folder is on disk; that takes an fsync of
// the folder itself.
bool syncFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  // A bare file name has no parent part, and its folder is the current one.
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

Settings& Settings::instance() {
  static Settings settings;
  return settings;
}

bool Settings::open(const std::string& path) {
  std::lock_guard<std::mutex> flushLock(flushMutex_);
  std::lock_guard<std::mutex> lock(mutex_);
  values_.clear();
  path_ = path;
  written_.clear();
  if (path.empty()) return false;

  // Without the lock (a folder that cannot be written) the store is still
  // read; its leftovers stay, and its flushes will fail.
  FolderLock folderLock(path);
  std::error_code ec;
  // A temp file left over from an interrupted flush is never the store.
  if (folderLock.held()) removeLeftoverTemps(path);

  if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) return true;

  std::string reason;
  std::vector<std::string> dropped;
  auto bytes = readFileBytes(path, FileKind::Settings, &reason);
  if (bytes) {
    json root = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded()) {
      reason = "is not valid JSON";
    } else if (!root.is_object()) {
      reason = "is not a JSON object";
    } else {
      // One damaged entry costs only itself.
      for (auto& [key, item] : root.items()) {
        auto entry = entryFromJson<Entry>(item);
        if (entry)
          values_.emplace(key, std::move(*entry));
        else
          dropped.push_back(key);
      }
      if (!dropped.empty()) {
        reason = "has " +
                 (dropped.size() == 1 ? std::string("a damaged entry ")
                                      : std::to_string(dropped.size()) + " damaged entries (") +
                 entryList(dropped) + (dropped.size() == 1 ? "" : ")");
      }
    }
  }
  if (reason.empty()) {
    written_.assign(bytes->begin(), bytes->end());
    return true;
  }

  const std::string kept = values_.empty() ? "starting empty"
                                           : "keeping the " + std::to_string(values_.size()) + " valid " +
                                                 (values_.size() == 1 ? "entry" : "entries");
  const std::string aside = corruptName(path);
  fs::rename(path, aside, ec);
  if (ec) {
    logf("settings: %s %s and could not be moved aside (%s); %s", path.c_str(), reason.c_str(), ec.message().c_str(),
         kept.c_str());
  } else {
    logf("settings: %s %s; moved it to %s and %s", path.c_str(), reason.c_str(), aside.c_str(), kept.c_str());
  }
  // The kept entries go back into a file of their own at once, so that they
  // outlive this run even if it never flushes.
  if (!ec && !values_.empty() && folderLock.held()) {
    std::string text = storeText(values_);
    if (writeStore(path, text)) written_ = std::move(text);
  }
  return false;
}

void Settings::close() {
  std::lock_guard<std::mutex> flushLock(flushMutex_);
  std::lock_guard<std::mutex> lock(mutex_);
  values_.clear();
  path_.clear();
  written_.clear();
}

bool Settings::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !path_.empty();
}

std::string Settings::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returned by value, because another thread may change path_ once the lock is released.
  return path_;
}

bool Settings::getBool(const std::string& key, bool def) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Entry& e = it->second;
  if (auto* b = std::get_if<bool>(&e)) return *b;
  if (auto* i = std::get_if<int32_t>(&e)) return *i != 0;
  // NaN compares unequal to zero, so it reads as true.
  if (auto* f = std::get_if<float>(&e)) return *f != 0;
  return def;
}

// Truncates floats toward zero and clamps them to the int range: 2.7 gives 2, -2.7 gives -2 and
// 3e9 gives 2147483647. NaN has no integer value and yields the default.
int Settings::getInt(const std::string& key, int def) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Entry& e = it->second;
  if (auto* b = std::get_if<bool>(&e)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int32_t>(&e)) return *i;
  if (auto* f = std::get_if<float>(&e)) {
    if (std::isnan(*f)) return def;
    // Clamp before converting: an out-of-range float-to-int cast is undefined.
    double d = std::trunc(static_cast<double>(*f));
    // The comparison is done in double, which holds both int limits exactly; a float would round
    // 2147483647 up to 2147483648.
    if (d <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (d >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
  }
  return def;
}

float Settings::getFloat(const std::string& key, float def) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Entry& e = it->second;
  if (auto* b = std::get_if<bool>(&e)) return *b ? 1.0f : 0.0f;
  // A float has 24 bits of precision, so larger ints may be rounded: 16777217 reads as 16777216.
  if (auto* i = std::get_if<int32_t>(&e)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&e)) return *f;
  return def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Entry& e = it->second;
  if (auto* s = std::get_if<std::string>(&e)) return *s;
  if (auto* b = std::get_if<bool>(&e)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int32_t>(&e)) return std::to_string(*i);
  // The other three alternatives have been ruled out above, so std::get cannot throw here.
  return floatText(std::get<float>(e));
}

// The argument's C++ type picks the Entry alternative, and with it the type stored in the file.
void Settings::setBool(const std::string& key, bool value) { set(key, value); }
void Settings::setInt(const std::string& key, int value) { set(key, static_cast<int32_t>(value)); }
void Settings::setFloat(const std::string& key, float value) { set(key, value); }
void Settings::setString(const std::string& key, const std::string& value) { set(key, value); }

void Settings::set(const std::string& key, Entry value) {
  json traced = std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          return floatToJson(v);
        else
          return v;
      },
      value);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[key] = std::move(value);
  }
  Trace::instance().emit("settings.set", {{"key", key}, {"value", std::move(traced)}});
}

bool Settings::has(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.count(key) != 0;
}

std::vector<std::string> Settings::keys() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  out.reserve(values_.size());
  // The map is ordered, so the keys come out sorted.
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

bool Settings::flush() {
  Trace::instance().emit("settings.flush");
  // Holding flushMutex_ from the snapshot to the rename keeps concurrent
  // flushes in order: the file never goes back to an older snapshot.
  std::lock_guard<std::mutex> flushLock(flushMutex_);
  std::string path, text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    path = path_;
    text = storeText(values_);
  }
  if (path.empty()) {
    logLine("settings: flush with no store open");
    return false;
  }
  // The file holds this already (nothing changed since it was written or
  // read): writing it again would only cost the syncs.
  if (text == written_) return true;
  FolderLock folderLock(path);
  if (!folderLock.held()) {
    logf("settings: cannot lock %s", folderLock.error().c_str());
    return false;
  }
  if (!writeStore(path, text)) return false;
  written_ = std::move(text);
  return true;
}

std::string Settings::storeText(const std::map<std::string, Entry>& values) {
  json root = json::object();
  for (const auto& [key, value] : values) {
    json item;
    std::visit(
        [&item](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>)
            item = {{"type", "bool"}, {"value", v}};
          else if constexpr (std::is_same_v<T, int32_t>)
            item = {{"type", "int"}, {"value", v}};
          else if constexpr (std::is_same_v<T, float>)
            item = {{"type", "float"}, {"value", floatToJson(v)}};
          else
            item = {{"type", "string"}, {"value", v}};
        },
        value);
    root[key] = std::move(item);
  }
  // Bytes that are not UTF-8 cannot go into JSON text; they become U+FFFD.
  std::string text = root.dump(1, '\t', false, json::error_handler_t::replace);
  text += '\n';
  return text;
}

bool Settings::writeStore(const std::string& path, const std::string& text) {
  // A name of its own per write: two programs on one folder never write or
  // rename each other's temp file.
  std::string tmp;
  int fd = createTemp(path, tmp);
  if (fd < 0) {
    logf("settings: cannot write %s (%s)", tmp.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    logf("settings: cannot write %s (%s)", tmp.c_str(), std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    logf("settings: cannot replace %s (%s)", path.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename is durable only once the folder entry is on disk.
  if (!syncFolderOf(path)) {
    logf("settings: cannot sync the folder of %s (%s)", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace eng
