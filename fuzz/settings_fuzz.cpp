// The settings store opening any file. A file it accepts survives a flush
// and a second open unchanged; a file it refuses is moved aside, and what it
// kept of it (valid entries beside damaged ones) is written back and opens
// as it was kept.
#include <filesystem>
#include <map>
#include <string>

#include "fuzz/fuzz_support.h"
#include "settings/settings.h"

namespace {

std::map<std::string, std::string> contents(const eng::Settings& settings) {
  std::map<std::string, std::string> out;
  for (const std::string& key : settings.keys()) out[key] = settings.getString(key, "\x01unset");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string folder = fuzzing::scratch() + "/settings";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const std::string path = folder + "/settings.json";
  {
    std::string bytes(fuzzing::text(data, size));
    fuzzing::writeScratch("settings/settings.json", bytes);
  }
  eng::Settings settings;
  if (!settings.open(path)) {
    FUZZ_CHECK(fs::exists(path + ".corrupt"));
    FUZZ_CHECK(fs::exists(path) == !settings.keys().empty());
    if (settings.keys().empty()) return 0;
    eng::Settings kept;
    FUZZ_CHECK(kept.open(path));
    FUZZ_CHECK(contents(kept) == contents(settings));
    return 0;
  }
  const std::map<std::string, std::string> opened = contents(settings);
  FUZZ_CHECK(settings.flush());
  eng::Settings again;
  FUZZ_CHECK(again.open(path));
  FUZZ_CHECK(contents(again) == opened);
  return 0;
}
