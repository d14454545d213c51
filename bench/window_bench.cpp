// One rendered frame of each screen in the real window: the frame's update,
// the drawing through SDL's renderer and the present. Run it on a display
// with SDL_RENDER_DRIVER=opengl (scripts/bench.sh uses a virtual X server,
// where Mesa's llvmpipe rasterises on the CPU).
#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Globals.h"
#include "MainScreen_Bird.h"
#include "bench/bench_app.h"
#include "core/director/director.h"
#include "core/scene/render_texture.h"
#include "core/scene/scene.h"
#include "desktop/desktop_window.h"
#include "render/render_context.h"
#include "render/render_device.h"
#include "render/texture.h"
#include "transition/TransitionRoundFade.h"

namespace {

using bench::AppSession;
using bench::Screen;

constexpr double kFrame = 1.0 / 60;
constexpr double kMiB = 1024.0 * 1024.0;

std::unique_ptr<eng::DesktopWindow> window;
std::string rendererName;

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The window's frame: update, draw, present, then the window's events.
void windowFrame() {
  eng::Director::instance().mainLoop(kFrame);
  SDL_PumpEvents();
}

void WindowFrameAtRest(benchmark::State& state, Screen screen) {
  AppSession app;
  eng::Director& d = eng::Director::instance();
  app.enter(bench::cameFrom(screen), bench::kOstrich);
  app.runTo(3);
  app.enterThroughFade(screen, bench::kOstrich);
  app.runTo(bench::restTime(screen));
  d.setDrawDevice(&window->device());
  windowFrame();  // the pictures go to the renderer on their first draw
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) windowFrame();
  // Every thread of the process: the rasteriser's threads as well as ours.
  state.counters["process_cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 /
                                     static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  d.setDrawDevice(nullptr);
  state.SetLabel(rendererName);
  // What the pictures keep: after their first draw only the renderer's copy.
  state.counters["textures"] = static_cast<double>(eng::TextureCache::instance().count());
  state.counters["texture_MiB"] = static_cast<double>(eng::TextureCache::instance().byteSize()) / kMiB;
  state.counters["resident_MiB"] = static_cast<double>(eng::TextureCache::instance().residentBytes()) / kMiB;
}

// The app's screen changes, each frame timed from the one that builds the
// next screen (as a tap's frame does) to half a second after the fade.
enum class Fade { MainToCategory, CategoryToPlayArea, PlayAreaToCategory, LanguageRebuild };

struct FadeCase {
  Screen from, to;
  bool rounded;  // through the round fade; the language rebuild swaps at once
};

FadeCase fadeCase(Fade f) {
  switch (f) {
    case Fade::MainToCategory:
      return {Screen::Main, Screen::Category, true};
    case Fade::CategoryToPlayArea:
      return {Screen::Category, Screen::PlayArea, true};
    case Fade::PlayAreaToCategory:
      return {Screen::PlayArea, Screen::Category, true};
    case Fade::LanguageRebuild:
      return {Screen::Main, Screen::Main, false};
  }
  return {Screen::Main, Screen::Category, true};
}

void WindowFade(benchmark::State& state, Fade fade) {
  const FadeCase c = fadeCase(fade);
  AppSession app;
  eng::Director& d = eng::Director::instance();
  double slowest = 0;
  int over = 0, frames = 0;
  for (auto _ : state) {
    d.setDrawDevice(nullptr);
    // The screen before, as the app reaches it, drawn for a second.
    app.enter(bench::cameFrom(c.from), bench::kOstrich);
    app.runTo(1);
    app.enterThroughFade(c.from, bench::kOstrich);
    app.runTo(2);
    d.setDrawDevice(&window->device());
    for (int i = 0; i < 60; ++i) windowFrame();
    eng::Scene* here = d.getRunningScene();
    here->scheduleOnce(
        [c](float) {
          if (!c.rounded) LanguageID = LanguageID == 0 ? 1 : 0;
          eng::Scene* next = bench::createScreenScene(c.to);
          eng::Director::instance().replaceScene(c.rounded ? TransitionRoundFade::create(1.0f, next) : next);
        },
        0, "bench.fade");
    double total = 0, after = -1;
    int n = 0;
    while (after < 0 || d.time() < after) {
      bench::Stopwatch watch;
      windowFrame();
      const double s = watch.seconds();
      total += s;
      slowest = std::max(slowest, s);
      over += s > 1.0 / 60;
      ++n;
      if (after < 0 && !d.hasPendingScene() && !dynamic_cast<eng::TransitionScene*>(d.getRunningScene()) &&
          d.getRunningScene() != here)
        after = d.time() + 0.5;
    }
    frames = n;
    state.SetIterationTime(total / n);
  }
  d.setDrawDevice(nullptr);
  if (fade == Fade::LanguageRebuild) LanguageID = 0;
  state.counters["max_frame_ms"] = slowest * 1000;
  state.counters["frames_over_16.7ms"] = over / static_cast<double>(state.iterations());
  state.counters["frames"] = frames;
  state.SetLabel(rendererName);
}

// Each frame of the busy stretch timed; the iteration's time is their mean.
void WindowFrameBusy(benchmark::State& state, Screen screen) {
  AppSession app;
  eng::Director& d = eng::Director::instance();
  const bench::Window w = bench::busyWindow(screen);
  double slowest = 0;
  for (auto _ : state) {
    d.setDrawDevice(nullptr);
    app.enter(screen, bench::kOstrich);
    app.runTo(w.from);
    d.setDrawDevice(&window->device());
    double total = 0;
    int frames = 0;
    while (app.sinceEnter() + 1e-9 < w.to) {
      bench::Stopwatch watch;
      windowFrame();
      const double s = watch.seconds();
      total += s;
      slowest = std::max(slowest, s);
      ++frames;
    }
    state.SetIterationTime(total / frames);
  }
  d.setDrawDevice(nullptr);
  state.counters["max_frame_ms"] = slowest * 1000;
  state.SetLabel(rendererName);
}

// Writes the play area's frame at rest (reached as WindowFrame/play_area/rest
// reaches it) as the draws it issues, for the peer program in bench/peer/:
// DIR/frame.lua names each picture's file (pictures made in memory, the
// labels, are written beside it as PNG files) and lists every draw call
// with its vertices in window pixels.
bool exportPeerFrame(const std::string& dir) {
  AppSession app;
  eng::Director& d = eng::Director::instance();
  app.enter(bench::cameFrom(Screen::PlayArea), bench::kOstrich);
  app.runTo(3);
  app.enterThroughFade(Screen::PlayArea, bench::kOstrich);
  app.runTo(bench::restTime(Screen::PlayArea));
  d.setDrawDevice(&window->device());
  windowFrame();
  std::vector<eng::Texture*> textures;
  std::string draws;
  char num[64];
  eng::RenderContext::setObserver([&](eng::Texture* t, const eng::Vertex* v, int count, const int* idx, int indexCount,
                                      eng::BlendMode mode) {
    size_t slot = 0;
    if (t) {
      auto it = std::find(textures.begin(), textures.end(), t);
      if (it == textures.end()) it = textures.insert(textures.end(), t);
      slot = static_cast<size_t>(it - textures.begin()) + 1;
    }
    draws += "{t=" + std::to_string(slot) + ",add=" + (mode == eng::BlendMode::Additive ? "true" : "false") + ",v={";
    const float tw = t ? static_cast<float>(t->width()) : 1, th = t ? static_cast<float>(t->height()) : 1;
    for (int i = 0; i < count; ++i) {
      std::snprintf(num, sizeof num, "%.3f,%.3f,%.6f,%.6f,", v[i].pos.x, v[i].pos.y, v[i].uv.x / tw, v[i].uv.y / th);
      draws += num;
      std::snprintf(num, sizeof num, "%.4f,%.4f,%.4f,%.4f,", v[i].color.r / 255.0, v[i].color.g / 255.0,
                    v[i].color.b / 255.0, v[i].color.a / 255.0);
      draws += num;
    }
    draws += "},i={";
    if (idx)
      for (int k = 0; k < indexCount; ++k) draws += std::to_string(idx[k] + 1) + ",";
    else
      for (int k = 0; k < count; ++k) draws += std::to_string(k + 1) + ",";
    draws += "}},\n";
  });
  windowFrame();
  eng::RenderContext::setObserver(nullptr);
  d.setDrawDevice(nullptr);
  std::string lua = "return {width=1024,height=768,textures={\n";
  for (size_t i = 0; i < textures.size(); ++i) {
    std::string file = textures[i]->sourceFile();
    if (file.empty() || file[0] != '/') {
      file = dir + "/picture_" + std::to_string(i + 1) + ".png";
      if (!textures[i]->surface() || !eng::savePng(textures[i]->surface(), file)) return false;
    }
    lua += "\"" + file + "\",\n";
  }
  lua += "},draws={\n" + draws + "}}\n";
  std::FILE* f = std::fopen((dir + "/frame.lua").c_str(), "w");
  if (!f) return false;
  std::fputs(lua.c_str(), f);
  std::fclose(f);
  std::printf("window_bench: %zu draw calls, %zu pictures in %s/frame.lua\n",
              static_cast<size_t>(std::count(draws.begin(), draws.end(), '\n')), textures.size(), dir.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The cost of a frame, not the wait for the display's refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  std::string why;
  window = eng::DesktopWindow::open(1024, 768, false, why);
  if (!window) {
    std::fprintf(stderr, "window_bench: no window: %s\n", why.c_str());
    return 1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(window->device().renderer(), &info) == 0) rendererName = info.name;
  const std::string exportFlag = "--export-peer=";
  if (argc > 1 && std::string(argv[1]).rfind(exportFlag, 0) == 0) {
    const bool ok = exportPeerFrame(std::string(argv[1]).substr(exportFlag.size()));
    window.reset();
    return ok ? 0 : 1;
  }
  const Screen screens[] = {Screen::Main, Screen::Category, Screen::PlayArea};
  for (Screen s : screens) {
    const std::string n = bench::screenName(s);
    benchmark::RegisterBenchmark(("WindowFrame/" + n + "/rest").c_str(), WindowFrameAtRest, s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WindowFrame/" + n + "/busy").c_str(), WindowFrameBusy, s)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
  }
  const std::pair<const char*, Fade> fades[] = {{"main_to_category", Fade::MainToCategory},
                                                {"category_to_play_area", Fade::CategoryToPlayArea},
                                                {"play_area_to_category", Fade::PlayAreaToCategory},
                                                {"language_rebuild", Fade::LanguageRebuild}};
  for (const auto& [name, fade] : fades)
    benchmark::RegisterBenchmark((std::string("WindowFade/") + name).c_str(), WindowFade, fade)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.reset();
  return 0;
}
