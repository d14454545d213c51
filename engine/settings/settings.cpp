#include "settings/settings.h"

#include <fcntl.h>
#include <unistd.h>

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
  for (int n = 1; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n) {
    name = path + ".corrupt." + std::to_string(n);
  }
  return name;
}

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

bool syncFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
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

  std::error_code ec;
  // A temp file left over from an interrupted flush is never the store.
  if (fs::remove(path + ".tmp", ec)) logf("settings: removed unfinished %s.tmp", path.c_str());

  if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) return true;

  std::string reason;
  auto bytes = fs::is_directory(path, ec) ? std::nullopt : readFileBytes(path);
  if (!bytes) {
    reason = "cannot be read";
  } else {
    json root = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded()) {
      reason = "is not valid JSON";
    } else if (!root.is_object()) {
      reason = "is not a JSON object";
    } else {
      for (auto& [key, item] : root.items()) {
        auto entry = entryFromJson<Entry>(item);
        if (!entry) {
          reason = "has a damaged entry \"" + key + "\"";
          values_.clear();
          break;
        }
        values_.emplace(key, std::move(*entry));
      }
    }
  }
  if (reason.empty()) {
    written_.assign(bytes->begin(), bytes->end());
    return true;
  }

  std::string aside = corruptName(path);
  fs::rename(path, aside, ec);
  if (ec) {
    logf("settings: %s %s and could not be moved aside (%s); starting empty", path.c_str(),
         reason.c_str(), ec.message().c_str());
  } else {
    logf("settings: %s %s; moved it to %s and starting empty", path.c_str(), reason.c_str(),
         aside.c_str());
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
  return path_;
}

bool Settings::getBool(const std::string& key, bool def) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Entry& e = it->second;
  if (auto* b = std::get_if<bool>(&e)) return *b;
  if (auto* i = std::get_if<int32_t>(&e)) return *i != 0;
  if (auto* f = std::get_if<float>(&e)) return *f != 0;
  return def;
}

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
  return floatText(std::get<float>(e));
}

void Settings::setBool(const std::string& key, bool value) { set(key, value); }
void Settings::setInt(const std::string& key, int value) { set(key, static_cast<int32_t>(value)); }
void Settings::setFloat(const std::string& key, float value) { set(key, value); }
void Settings::setString(const std::string& key, const std::string& value) { set(key, value); }

void Settings::set(const std::string& key, Entry value) {
  json traced = std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) return floatToJson(v);
        else return v;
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
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

bool Settings::flush() {
  Trace::instance().emit("settings.flush");
  // Holding flushMutex_ from the snapshot to the rename keeps concurrent
  // flushes in order: the file never goes back to an older snapshot.
  std::lock_guard<std::mutex> flushLock(flushMutex_);
  std::string path;
  json root = json::object();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    path = path_;
    for (const auto& [key, value] : values_) {
      json item;
      std::visit(
          [&item](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) item = {{"type", "bool"}, {"value", v}};
            else if constexpr (std::is_same_v<T, int32_t>) item = {{"type", "int"}, {"value", v}};
            else if constexpr (std::is_same_v<T, float>) item = {{"type", "float"}, {"value", floatToJson(v)}};
            else item = {{"type", "string"}, {"value", v}};
          },
          value);
      root[key] = std::move(item);
    }
  }
  if (path.empty()) {
    logLine("settings: flush with no store open");
    return false;
  }
  // Bytes that are not UTF-8 cannot go into JSON text; they become U+FFFD.
  std::string text = root.dump(1, '\t', false, json::error_handler_t::replace);
  text += '\n';
  // The file holds this already (nothing changed since it was written or
  // read): writing it again would only cost the syncs.
  if (text == written_) return true;

  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  written_ = std::move(text);
  return true;
}

}  // namespace eng
