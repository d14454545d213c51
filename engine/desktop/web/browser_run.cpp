#include "desktop/web/browser_run.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>

#include "base/log.h"
#include "base/trace.h"
#include "desktop/desktop_loop.h"
#include "desktop/desktop_message_boxes.h"
#include "desktop/desktop_window.h"
#include "platform/application.h"
#include "platform/device.h"
#include "video/video_player.h"
#include "video/web/web_video_device.h"

// clang-format off
EM_JS(void, mirabelt_page_trace, (const char* line), { Module.web.traceLine(UTF8ToString(line)); });
EM_JS(void, mirabelt_page_frames, (double shown), { Module.web.framesShown(shown); });
EM_JS(void, mirabelt_page_ended, (int code), { Module.web.ended(code); });
// clang-format on

namespace eng {

namespace {

// What lives for the whole run: main() returns while the frames go on.
struct BrowserRun {
  std::unique_ptr<Runner> runner;
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<Application> app;
  std::unique_ptr<DesktopLoop> loop;
  std::unique_ptr<DesktopMessageBoxes> boxes;
  bool ended = false;
};
BrowserRun* run = nullptr;

void onTraceLine(const std::string& line, void*) { mirabelt_page_trace(line.c_str()); }

// The browser's own focus comes and goes with the developer tools, a click
// outside the page, a dialog: only the page being hidden is the background.
int dropFocusEvents(void*, SDL_Event* e) {
  return !(e->type == SDL_WINDOWEVENT &&
           (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST || e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED));
}

// One pass of the loop: the events, the frames real time asks for, the
// video elements brought in line.
void pass() {
  if (!run || run->ended) return;
  const uint64_t before = run->loop->framesShown();
  const bool goOn = run->loop->step();
  const bool drew = run->loop->framesShown() != before;
  WebVideoDevice::syncFrame(drew);
  if (drew) mirabelt_page_frames(static_cast<double>(run->loop->framesShown()));
  if (!goOn) {
    run->ended = true;
    run->loop->finish();
    emscripten_cancel_main_loop();
    mirabelt_page_ended(0);
  }
}

// Hidden and shown reach the loop at once, not at the next animation frame:
// a hidden page gets none.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!run || run->ended) return EM_FALSE;
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.windowID = run->window->id();
  ev.window.event = e->hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
  SDL_PushEvent(&ev);
  pass();
  return EM_TRUE;
}

}  // namespace

int runInBrowser(int argc, char** argv, const std::vector<OptionSpec>& extraOptions, const BrowserAppFactory& makeApp) {
  std::string program = argc > 0 ? argv[0] : "mirabelt";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  auto options = parseRunnerOptions(args, extraOptions, error);
  if (!options) {
    std::cerr << program << ": " << error << "\n";
    return 2;
  }
  auto commands = loadScript(options->script, error);
  if (!commands) {
    std::cerr << program << ": " << error << "\n";
    return 2;
  }
  // Every line, whether or not a trace file is open: the page keeps the
  // lines it is asked for and watches for settings flushes.
  Trace::instance().setListener(&onTraceLine, nullptr);
  run = new BrowserRun();
  run->runner = std::make_unique<Runner>(*options, RunnerHostHooks{});
  if (!run->runner->prepare(error)) {
    std::cerr << program << ": " << error << "\n";
    return 2;
  }
  // Pictures are sampled linearly when the design is stretched over the page.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::string why;
  run->window = DesktopWindow::open(options->viewWidth, options->viewHeight, false, why);
  if (!run->window) {
    std::cerr << program << ": no canvas to draw on (" << why << ")\n";
    return 1;
  }
  SDL_SetEventFilter(&dropFocusEvents, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &onVisibility);
  VideoPlayer::setDeviceFactory([] { return std::make_unique<WebVideoDevice>(); });

  RunnerHostHooks hooks;
  run->app = makeApp(run->runner->options(), hooks);
  if (!run->app) {
    std::cerr << program << ": the application could not be created\n";
    return 1;
  }
  run->runner->setHooks(std::move(hooks));
  run->loop = std::make_unique<DesktopLoop>(*run->window, *run->runner, *run->app);
  // Message boxes show over the picture while the app runs on, as in the window.
  run->boxes = std::make_unique<DesktopMessageBoxes>();
  run->boxes->install();
  run->loop->setMessageBoxes(run->boxes.get());
  if (!run->loop->launch(*commands)) {
    run->loop->finish();
    return 1;
  }
  // Frames on the browser's animation frames; main() returns to the browser.
  emscripten_set_main_loop(&pass, 0, 0);
  return 0;
}

}  // namespace eng

// The browser's back button (the page's history entry), as the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void mirabelt_web_back() {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  if (eng::run && eng::run->window) e.key.windowID = eng::run->window->id();
  SDL_PushEvent(&e);
}

// A line from the page into the log (and so the trace).
extern "C" EMSCRIPTEN_KEEPALIVE void mirabelt_web_log(const char* line) { eng::logLine(line ? line : ""); }
