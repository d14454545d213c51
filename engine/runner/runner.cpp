#include "engine/runner/runner.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <filesystem>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/desktop/desktop_loop.h"
#include "engine/desktop/desktop_message_boxes.h"
#include "engine/desktop/desktop_window.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/scene/scene.h"
#include "engine/settings/settings.h"
#include "engine/video/threaded_video_device.h"
#include "engine/video/video_player.h"

namespace eng {

namespace {

// Script points are in the 1024 x 768 design of the app's screens.
constexpr float kScriptWidth = 1024, kScriptHeight = 768;

}  // namespace

Runner::Runner(RunnerOptions options, RunnerHostHooks hooks) : options_(std::move(options)), hooks_(std::move(hooks)) {}

bool Runner::prepare(std::string& error) {
  Files& files = Files::instance();
  if (!options_.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.assetsDir, ec)) {
      error = "the assets folder '" + options_.assetsDir +
              (std::filesystem::exists(options_.assetsDir, ec) ? "' is not a folder" : "' does not exist");
      return false;
    }
    files.setAssetsDir(options_.assetsDir);
  }
  if (!options_.dataDir.empty()) files.setWritableDir(options_.dataDir);
  if (!makeDirs(files.writableDir())) {
    error = "cannot create the data folder '" + files.writableDir() + "'";
    return false;
  }
  if (!options_.screenshotsDir.empty() && !makeDirs(options_.screenshotsDir)) {
    error = "cannot create the screenshots folder '" + options_.screenshotsDir + "'";
    return false;
  }
  // A damaged store is set aside and the run starts with an empty one.
  Settings::instance().open(files.writablePath("settings.json"));
  if (!options_.trace.empty() && !Trace::instance().open(options_.trace)) {
    error = "cannot write the trace file '" + options_.trace + "'";
    return false;
  }
  Device::instance().setLanguageCode(options_.language);
  // A seed picked here is kept, so that a recorded session can name it.
  if (!options_.seed) options_.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
  Random::instance().seed(*options_.seed);
  Director& d = Director::instance();
  d.setTraceFrameCosts(options_.traceFrames);
  d.setFrameSize({static_cast<float>(options_.viewWidth), static_cast<float>(options_.viewHeight)});
  return true;
}

Runner::ViewPoint Runner::toView(float x, float y) const {
  float vx = x * static_cast<float>(options_.viewWidth) / kScriptWidth;
  float vy = static_cast<float>(options_.viewHeight) - y * static_cast<float>(options_.viewHeight) / kScriptHeight;
  return {vx, vy};
}

bool Runner::launch(Application& app, const std::vector<ScriptCommand>& commands, size_t& played) {
  played = 0;
  while (played < commands.size() && commands[played].kind == ScriptCommand::Kind::Answer)
    play(app, commands[played++]);
  app.initGLContextAttrs();
  if (!app.applicationDidFinishLaunching()) {
    logLine("the application did not start");
    return false;
  }
  return true;
}

bool Runner::finish() {
  Director::instance().reset();
  AutoreleasePool::instance().drain();
  Settings::instance().close();
  std::string why;
  const bool traced = Trace::instance().close(&why);
  if (!traced) logf("cannot write the trace file '%s' (%s)", options_.trace.c_str(), why.c_str());
  if (unwrittenScreenshots_ > 0) {
    logf("%d screenshot%s could not be written", unwrittenScreenshots_, unwrittenScreenshots_ == 1 ? "" : "s");
  }
  return traced && unwrittenScreenshots_ == 0;
}

int Runner::run(Application& app, const std::vector<ScriptCommand>& commands) {
  size_t next = 0;
  if (!launch(app, commands, next)) return 1;
  for (; next < commands.size(); ++next) {
    const ScriptCommand& c = commands[next];
    if (c.kind == ScriptCommand::Kind::Quit) break;
    if (!play(app, c)) return 1;
  }
  return finish() ? 0 : 1;
}

bool Runner::play(Application& app, const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  Director& d = Director::instance();
  EventDispatcher& input = d.eventDispatcher();
  switch (c.kind) {
    case Kind::Wait:
      d.runFor(c.seconds);
      return true;
    case Kind::Tap: {
      ViewPoint p = toView(c.x, c.y);
      input.dispatchTouchBegan({p.x, p.y});
      input.dispatchTouchEnded({p.x, p.y});
      return true;
    }
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: {
      ViewPoint p = toView(c.x, c.y);
      if (c.kind == Kind::Down) input.dispatchTouchBegan({p.x, p.y});
      if (c.kind == Kind::Move) input.dispatchTouchMoved({p.x, p.y});
      if (c.kind == Kind::Up) input.dispatchTouchEnded({p.x, p.y});
      return true;
    }
    case Kind::Key:
      input.dispatchKeyPressed(scriptKeyCode(c.name));
      input.dispatchKeyReleased(scriptKeyCode(c.name));
      return true;
    case Kind::Background:
      app.applicationDidEnterBackground();
      return true;
    case Kind::Foreground:
      app.applicationWillEnterForeground();
      return true;
    case Kind::Host:
    case Kind::HostThread: {
      auto& fn = c.kind == Kind::Host ? hooks_.deliver : hooks_.deliverFromThread;
      if (!fn || !fn(c.name, c.text)) logf("script line %d: the host has no callback '%s'", c.line, c.name.c_str());
      return true;
    }
    case Kind::Answer:
      if (hooks_.answer) hooks_.answer(c.name, c.text);
      return true;
    case Kind::Screenshot: {
      std::string path = options_.screenshotsDir.empty() ? c.name : options_.screenshotsDir + "/" + c.name;
      if (!d.saveScreenshot(path)) {
        logf("script line %d: could not write the screenshot '%s'", c.line, path.c_str());
        ++unwrittenScreenshots_;
      }
      return true;
    }
    case Kind::Dump:
      {
      nlohmann::ordered_json fields;
      fields["root"] = d.dumpTree();
      Trace::instance().emitOrdered("tree", fields);
    }
      return true;
    case Kind::Quit:
      return true;
  }
  return true;
}

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& name, std::string& error) {
  std::string text;
  if (name.empty()) return std::vector<ScriptCommand>{};
  std::string why;
  auto bytes = name == "-" ? readStream(STDIN_FILENO, FileKind::Script, &why)
                           : readFileBytes(name, FileKind::Script, &why);
  if (!bytes) {
    error = (name == "-" ? std::string("standard input") : "the script file '" + name + "'") + " " + why;
    return std::nullopt;
  }
  text.assign(bytes->begin(), bytes->end());
  auto commands = parseScript(text, why);
  if (!commands) error = (name == "-" ? std::string("standard input") : name) + ", " + why;
  return commands;
}

}  // namespace eng

namespace eng {

int runProgram(int argc, char** argv, const std::vector<OptionSpec>& extraOptions, const AppFactory& makeApp,
               const ProgramWindow& look) {
#ifdef __GLIBC__
  // glibc gives each allocating thread an arena of its own and seldom hands
  // back what is freed into one: the pictures the decoding workers made and
  // the main thread freed kept a play-through 25 MB above its need.
  mallopt(M_ARENA_MAX, 2);
#endif
  std::string program = argc > 0 ? argv[0] : "runner";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << runnerUsage(program, extraOptions);
      return 0;
    }
  }
  std::string error;
  auto options = parseRunnerOptions(args, extraOptions, error);
  if (!options) {
    std::cerr << program << ": " << error << " (--help lists the options)\n";
    return 2;
  }
  auto commands = loadScript(options->script, error);
  if (!commands) {
    std::cerr << program << ": " << error << "\n";
    return 2;
  }
  RunnerHostHooks hooks;
  Runner runner(*options, {});
  if (!runner.prepare(error)) {
    std::cerr << program << ": " << error << "\n";
    return 2;
  }
  // Without --headless the app gets a window when there is a display to put
  // it on; otherwise the same options run headless.
  std::unique_ptr<DesktopWindow> window;
  if (!options->headless) {
    std::string why;
    window = DesktopWindow::open(options->viewWidth, options->viewHeight, false, why);
    if (!window) {
      logf("no window (%s): running headless", why.c_str());
      runner.setHeadless();
    } else {
      if (!look.title.empty()) window->setTitle(look.title);
      if (!look.icon.empty() && !window->setIcon(Files::instance().assetPath(look.icon), why))
        logf("%s: no window icon (%s)", look.icon.c_str(), why.c_str());
    }
  }
  if (!window && !options->record.empty()) logLine("--record records a window session: nothing is recorded");
  std::unique_ptr<Application> app = makeApp(runner.options(), hooks);
  if (!app) {
    std::cerr << program << ": the application could not be created\n";
    return 1;
  }
  runner.setHooks(std::move(hooks));
  if (!window) return runner.run(*app, *commands);
  DesktopLoop loop(*window, runner, *app);
  if (!options->record.empty() && !loop.record(options->record, error)) {
    std::cerr << program << ": " << error << "\n";
    return 2;
  }
  // In the window videos decode on threads of their own and play their
  // sound, and message boxes show over the picture while the app runs on.
  VideoPlayer::setDeviceFactory([] { return std::make_unique<ThreadedVideoDevice>(); });
  DesktopMessageBoxes boxes;
  boxes.install();
  loop.setMessageBoxes(&boxes);
  const int rc = loop.run(*commands);
  VideoPlayer::setDeviceFactory(nullptr);
  return rc;
}

}  // namespace eng
