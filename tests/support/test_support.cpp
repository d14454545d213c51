/*
 * Helpers shared by the tests: temporary folders, captured trace events, generated images and
 * waiting for work from other threads. TempDir and TraceCapture tie their effect to their
 * lifetime, undoing it in the destructor. The image helpers write a PNG, or fill and compare
 * pixels in memory.
 */
#include "tests/support/test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "base/main_queue.h"
#include "base/trace.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mirabelt-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which would end the program if it
  // happened in a destructor during unwinding.
  std::filesystem::remove_all(path_, ec);
}

// The trace keeps this object's plain address, so the destructor must take the listener out before
// events_ goes away.
TraceCapture::TraceCapture() { eng::Trace::instance().setListener(&TraceCapture::onLine, this); }
TraceCapture::~TraceCapture() { eng::Trace::instance().setListener(nullptr, nullptr); }

void TraceCapture::onLine(const std::string& line, void* self) {
  static_cast<TraceCapture*>(self)->events_.push_back(nlohmann::json::parse(line));
}

std::vector<nlohmann::json> TraceCapture::named(const std::string& ev) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events_)
    if (e.value("ev", "") == ev) out.push_back(e);
  // These are copies, so a caller may erase fields from them without changing the capture.
  return out;
}

void writeSolidPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error("surface");
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
  int rc = IMG_SavePNG(s, path.c_str());
  // Freed before the result is checked, so a failed save does not leak the surface.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("IMG_SavePNG " + path);
}

std::string fixturePath(const std::string& name) { return std::string(MIRABELT_FIXTURES_DIR) + "/" + name; }
std::string sourcePath(const std::string& name) { return std::string(MIRABELT_SOURCE_DIR) + "/" + name; }

void drainMainQueue() { eng::MainQueue::instance().drain(); }

bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step) {
  // The bound is real time on a steady clock, whatever virtual time step() advances. The condition
  // is tested first, so one that already holds runs no step.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > bound) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Expects four bytes a pixel. The same seed gives the same picture. Columns 0, 7, 14 and so on get
// alpha 0 and columns 1, 8, 15 get 255, so both extremes occur in any picture at least two pixels
// wide.
void fillNoise(SDL_Surface* rgba, uint32_t seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      for (int c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<uint8_t>(random());
      if (x % 7 == 0) row[x * 4 + 3] = 0;
      if (x % 7 == 1) row[x * 4 + 3] = 255;
    }
  }
}

// Counts bytes, not pixels, so one pixel can add up to four. Both surfaces need four bytes a
// pixel, and b must be at least as large as a. Each row uses its own pitch, which leaves padding
// out of the count.
int differingBytes(const SDL_Surface* a, const SDL_Surface* b) {
  int differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
    const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; ++x) differing += ra[x] != rb[x];
  }
  return differing;
}

}  // namespace testing_support
