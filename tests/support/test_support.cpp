#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/base/trace.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mirabelt-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TraceCapture::TraceCapture() { eng::Trace::instance().setListener(&TraceCapture::onLine, this); }
TraceCapture::~TraceCapture() { eng::Trace::instance().setListener(nullptr, nullptr); }

void TraceCapture::onLine(const std::string& line, void* self) {
  static_cast<TraceCapture*>(self)->events_.push_back(nlohmann::json::parse(line));
}

std::vector<nlohmann::json> TraceCapture::named(const std::string& ev) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events_)
    if (e.value("ev", "") == ev) out.push_back(e);
  return out;
}

std::string fixturePath(const std::string& name) { return std::string(MIRABELT_FIXTURES_DIR) + "/" + name; }
std::string sourcePath(const std::string& name) { return std::string(MIRABELT_SOURCE_DIR) + "/" + name; }

}  // namespace testing_support
