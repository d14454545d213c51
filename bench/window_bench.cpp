// One rendered frame of each screen in the real window: the frame's update,
// the drawing through SDL's renderer and the present. Run it on a display
// with SDL_RENDER_DRIVER=opengl (scripts/bench.sh uses a virtual X server,
// where Mesa's llvmpipe rasterises on the CPU).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_app.h"
#include "desktop/desktop_window.h"
#include "core/director/director.h"
#include "render/render_device.h"

namespace {

using bench::AppSession;
using bench::Screen;

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<eng::DesktopWindow> window;
std::string rendererName;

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
  for (auto _ : state) windowFrame();
  d.setDrawDevice(nullptr);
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.reset();
  return 0;
}
