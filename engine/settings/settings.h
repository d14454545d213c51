#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// The persistent key-value store: typed values by key, kept in memory and
// written to one file by flush().
//
// File format: one JSON object, each key mapping to its type and value:
//   {"Hint_On": {"type": "bool", "value": true},
//    "MyMultiLanguageID": {"type": "int", "value": 19},
//    "Volume": {"type": "float", "value": 0.5},
//    "1000": {"type": "string", "value": ""}}
// "int" values are 32-bit; "float" values that JSON cannot hold are written as
// the strings "nan", "inf" and "-inf". Any other shape is a damaged file.
//
// Durability: flush() writes the whole store to a temp file of its own
// ("<path>.tmp.<pid>.<n>"), syncs it, renames it over <path> and syncs the
// folder, so after a crash the file holds either the previous or the new
// content, and a reader never sees a partial file. Opens and flushes hold an
// exclusive lock on "<path>.lock", so that two programs on one folder never
// take each other's temp files for leftovers (the last flush wins). A file
// that cannot be read (not a regular file, over 1 MiB) or parsed is renamed
// to "<path>.corrupt" (or "<path>.corrupt.N" when that name is taken) and the
// store starts empty; a file with damaged entries is set aside the same way,
// but its valid entries are kept and written back at once, and the log names
// the entries dropped.
//
// Thread-safe: any thread may read, write and flush.
class Settings {
 public:
  Settings() = default;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The program's store.
  static Settings& instance();

  // Loads the store from `path` and makes it the file flush() writes. Returns
  // false when a file was there but could not be used whole (it has been set
  // aside); the store is open then, with the entries that were valid. A missing file is a fresh, empty store.
  bool open(const std::string& path);
  // Forgets the store and its file. Nothing is written: unflushed changes are
  // lost, as in a crash.
  void close();
  bool isOpen() const;
  std::string path() const;

  // A key never written reads as `def`. Numbers and bools convert into each
  // other (a float read as int is truncated; a number read as bool is
  // "not zero"); a string read as a number or bool gives `def`; a number or
  // bool read as a string gives its decimal text ("1", "0.5", "true").
  bool getBool(const std::string& key, bool def = false) const;
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0) const;
  std::string getString(const std::string& key, const std::string& def = "") const;

  // A set replaces the key's value and type. In memory until flush().
  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  bool has(const std::string& key) const;
  std::vector<std::string> keys() const;

  // Writes the whole store to its file; false (and a log line) when it could
  // not, or when no file is open. The old file is then untouched. When the
  // file already holds what would be written (nothing changed since the last
  // flush that returned true, or since open), nothing is written.
  bool flush();

 private:
  using Entry = std::variant<bool, int32_t, float, std::string>;
  void set(const std::string& key, Entry value);
  static std::string storeText(const std::map<std::string, Entry>& values);
  // Writes text to a temp file, syncs it and renames it over path; the
  // caller holds the folder lock.
  static bool writeStore(const std::string& path, const std::string& text);

  mutable std::mutex mutex_;  // guards values_ and path_
  std::mutex flushMutex_;     // one flush at a time, in the order they snapshot
  std::map<std::string, Entry> values_;
  std::string path_;
  std::string written_;  // the file's text as last written or read; guarded by flushMutex_
};

}  // namespace eng
