#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SDL_Surface;

namespace testing_support {

// A fresh folder under the system's temp folder, removed with its contents
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Collects the trace events written while it lives.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<nlohmann::json>& events() const { return events_; }
  // Events with the given "ev" name, in order.
  std::vector<nlohmann::json> named(const std::string& ev) const;
  void clear() { events_.clear(); }

 private:
  static void onLine(const std::string& line, void* self);
  std::vector<nlohmann::json> events_;
};

// Writes a w x h PNG of one colour (RGBA); the test's own small pictures.
void writeSolidPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// Random RGBA pixels, every seventh fully transparent and the next fully
// opaque (the ways a blend treats on their own), the same for one seed.
void fillNoise(SDL_Surface* rgba, uint32_t seed);
// How many bytes differ between two RGBA surfaces of one size.
int differingBytes(const SDL_Surface* a, const SDL_Surface* b);

// For work another thread hands to the main thread in its own time: repeats
// `step` (by default, draining the main queue), with a millisecond of real
// time between, until `done` holds. false when it still does not after 30 s,
// a bound that only keeps a broken worker from hanging the suite.
void drainMainQueue();
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step = drainMainQueue);

// Folder of the committed test fixtures and of the bundled assets.
std::string fixturePath(const std::string& name);
std::string sourcePath(const std::string& name);

}  // namespace testing_support
