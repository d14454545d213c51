// The app's screens, headless on the virtual clock: one frame at rest and
// while busy, screenshots through SDL's software renderer (the first of a
// screen and one after it, the drawing at two sizes), the creation of
// each screen with a cold and a warm texture cache, and creation with an
// analytics endpoint that never answers.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GoogleAnalytics.h"
#include "bench/bench_app.h"
#include "core/director/director.h"
#include "core/scene/scene.h"
#include "http/http_client.h"
#include "render/render_device.h"
#include "render/texture.h"
#include "tests/support/loopback_http_server.h"

namespace {

using bench::AppSession;
using bench::busyWindow;
using bench::cameFrom;
using bench::kOstrich;
using bench::restTime;
using bench::Screen;

constexpr double kFrame = 1.0 / 60;
constexpr double kMiB = 1024.0 * 1024.0;

void setTextureCounters(benchmark::State& state) {
  state.counters["textures"] = static_cast<double>(eng::TextureCache::instance().count());
  state.counters["texture_MiB"] = static_cast<double>(eng::TextureCache::instance().byteSize()) / kMiB;
  state.counters["skeletons"] = bench::countRunningNodes("Skeleton");
}

// One frame of a screen at rest, reached the way the app reaches it. The
// counters tell what the texture cache holds there, and how many of those
// pictures are not the screen's own (left from the screen before).
void HeadlessFrameAtRest(benchmark::State& state, Screen screen) {
  AppSession app;
  // The screen's own pictures: those it loads into an empty cache.
  eng::TextureCache::instance().removeAll();
  app.enter(screen, kOstrich);
  app.runTo(restTime(screen));
  const std::set<std::string> own = AppSession::cachedTextureNames();

  app.enter(cameFrom(screen), kOstrich);
  app.runTo(3);
  app.enterThroughFade(screen, kOstrich);
  app.runTo(restTime(screen));
  std::set<std::string> now = AppSession::cachedTextureNames();
  int foreign = 0;
  for (const std::string& name : now) foreign += own.count(name) == 0;

  eng::Director& d = eng::Director::instance();
  for (auto _ : state) d.mainLoop(kFrame);
  setTextureCounters(state);
  state.counters["foreign_textures"] = foreign;
}

// Frames of the busy stretch, each timed; the iteration's time is their mean
// and max_frame_ms the slowest of all of them.
void HeadlessFrameBusy(benchmark::State& state, Screen screen) {
  AppSession app;
  eng::Director& d = eng::Director::instance();
  const bench::Window w = busyWindow(screen);
  double slowest = 0;
  int skeletons = 0;
  for (auto _ : state) {
    app.enter(screen, kOstrich);
    app.runTo(w.from);
    skeletons = bench::countRunningNodes("Skeleton");
    double total = 0;
    int frames = 0;
    while (app.sinceEnter() + 1e-9 < w.to) {
      bench::Stopwatch watch;
      d.mainLoop(kFrame);
      const double s = watch.seconds();
      total += s;
      slowest = std::max(slowest, s);
      ++frames;
    }
    state.SetIterationTime(total / frames);
  }
  state.counters["max_frame_ms"] = slowest * 1000;
  state.counters["skeletons"] = skeletons;
}

// The running scene drawn into a software surface of the view's size or of
// twice it each way (four times the pixels), without the PNG file.
void ScreenshotDrawOnly(benchmark::State& state, Screen screen, int scale) {
  AppSession app;
  app.enter(screen, kOstrich);
  app.runTo(busyWindow(screen).from + 2);
  eng::Director& d = eng::Director::instance();
  const eng::Size view = d.getFrameSize();
  std::unique_ptr<eng::RenderDevice> device =
      eng::RenderDevice::createSoftware(static_cast<int>(view.width) * scale, static_cast<int>(view.height) * scale);
  d.drawScene(*device);  // text is rasterised on its first draw
  for (auto _ : state) d.drawScene(*device);
}

// A screenshot after the first of the same screen: the renderer's copies of
// the pictures and the labels' text are made already.
void Screenshot(benchmark::State& state, Screen screen) {
  AppSession app;
  app.enter(screen, kOstrich);
  app.runTo(busyWindow(screen).from + 2);
  eng::Director& d = eng::Director::instance();
  const std::string path = app.dataDir() + "/shot.png";
  d.saveScreenshot(path);
  for (auto _ : state) {
    if (!d.saveScreenshot(path)) state.SkipWithError("the screenshot was not written");
  }
}

// The first screenshot of a screen, as a run takes it: the screen built anew
// each iteration (untimed) with an empty texture cache, so the renderer makes
// its copies of every picture and each label draws its text for the first
// time; the screenshot device itself is the run's, made once.
void FirstScreenshot(benchmark::State& state, Screen screen) {
  AppSession app;
  eng::Director& d = eng::Director::instance();
  const std::string path = app.dataDir() + "/shot.png";
  for (auto _ : state) {
    eng::TextureCache::instance().removeAll();
    app.enter(screen, kOstrich);
    app.runTo(busyWindow(screen).from + 2);
    bench::Stopwatch watch;
    const bool ok = d.saveScreenshot(path);
    state.SetIterationTime(watch.seconds());
    if (!ok) state.SkipWithError("the screenshot was not written");
  }
}

enum class Cache { Cold, Warm };

// createScene() of a screen while the same screen runs; the new scene then
// replaces it (untimed), as the next creation would find it. Cold empties the
// texture cache first; warm leaves it holding the running screen's pictures.
void Create(benchmark::State& state, Screen screen, Cache cache, const std::string& endpoint) {
  AppSession app;
  GoogleAnalytics::setEndpoint(endpoint);
  eng::Director& d = eng::Director::instance();
  app.enter(screen, kOstrich);
  for (auto _ : state) {
    if (cache == Cache::Cold) {
      state.PauseTiming();
      eng::TextureCache::instance().removeAll();
      state.ResumeTiming();
    }
    eng::Scene* scene = bench::createScreenScene(screen);
    state.PauseTiming();
    d.replaceScene(scene);
    d.stepFrames(1);
    state.ResumeTiming();
  }
  setTextureCounters(state);
  state.counters["http_pending"] = static_cast<double>(eng::HttpClient::instance().pendingCount());
  GoogleAnalytics::setEndpoint("");
}

// Warm creation with the analytics endpoint on a loopback server that reads
// each hit and never answers, against no endpoint, in turns within one
// process (A B, B A, A B ...), so that the machine's drift falls on both
// alike. The counters give each side's median and their difference.
void CreateAnalyticsPair(benchmark::State& state, Screen screen) {
  LoopbackHttpServer server;
  server.silent();
  const std::string url = server.url("/collect");
  AppSession app;
  eng::Director& d = eng::Director::instance();
  app.enter(screen, kOstrich);
  std::vector<double> silent, none;
  size_t pair = 0;
  for (auto _ : state) {
    double total = 0;
    const bool endpointFirst = pair++ % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const bool withEndpoint = (k == 0) == endpointFirst;
      GoogleAnalytics::setEndpoint(withEndpoint ? url : std::string());
      bench::Stopwatch watch;
      eng::Scene* scene = bench::createScreenScene(screen);
      const double s = watch.seconds();
      (withEndpoint ? silent : none).push_back(s);
      total += s;
      d.replaceScene(scene);
      d.stepFrames(1);
    }
    state.SetIterationTime(total / 2);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double a = median(silent), b = median(none);
  state.counters["silent_endpoint_ms"] = a * 1000;
  state.counters["no_endpoint_ms"] = b * 1000;
  state.counters["apart_pct"] = b > 0 ? (a - b) / b * 100 : 0;
  state.counters["http_pending"] = static_cast<double>(eng::HttpClient::instance().pendingCount());
  GoogleAnalytics::setEndpoint("");
}

}  // namespace

int main(int argc, char** argv) {
  const Screen screens[] = {Screen::Main, Screen::Category, Screen::PlayArea};
  for (Screen s : screens) {
    const std::string n = bench::screenName(s);
    benchmark::RegisterBenchmark(("HeadlessFrame/" + n + "/rest").c_str(), HeadlessFrameAtRest, s)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("HeadlessFrame/" + n + "/busy").c_str(), HeadlessFrameBusy, s)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMicrosecond);
  }
  for (Screen s : screens) {
    const std::string n = bench::screenName(s);
    benchmark::RegisterBenchmark(("ScreenshotDraw/" + n + "/1024x768").c_str(), ScreenshotDrawOnly, s, 1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ScreenshotDraw/" + n + "/2048x1536").c_str(), ScreenshotDrawOnly, s, 2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Screenshot/" + n).c_str(), Screenshot, s)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FirstScreenshot/" + n).c_str(), FirstScreenshot, s)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
  }
  for (Screen s : screens) {
    const std::string n = bench::screenName(s);
    benchmark::RegisterBenchmark(("Create/" + n + "/cold").c_str(), Create, s, Cache::Cold, std::string())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Create/" + n + "/warm").c_str(), Create, s, Cache::Warm, std::string())
        ->Unit(benchmark::kMillisecond);
    // Each creation with the endpoint leaves one connection open on the
    // server: a bounded count.
    benchmark::RegisterBenchmark(("Create/" + n + "/analytics_pair").c_str(), CreateAnalyticsPair, s)
        ->UseManualTime()
        ->Iterations(100)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
