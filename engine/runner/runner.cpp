/*
 * Carries a scripted run from its options to an exit code. prepare() sets up the process-wide
 * singletons (files, settings, trace, device, random, director), which launch(), play() and
 * finish() then use. run() chains launch, play and finish, while a loop of its own can call the
 * same steps in that order. Commands reach the application as touches, keys and lifecycle calls,
 * or leave through the host hooks. Failed screenshots are only counted on the way, and finish()
 * turns the count into the result.
 */
#include "runner/runner.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "base/files.h"
#include "base/log.h"
#include "base/random.h"
#include "base/trace.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "core/scene/scene.h"
#include "platform/application.h"
#include "platform/device.h"
#include "settings/settings.h"

namespace eng {

Runner::Runner(RunnerOptions options, RunnerHostHooks hooks) : options_(std::move(options)), hooks_(std::move(hooks)) {}

// The first failing step ends the setup with error filled in; steps already done are not undone.
// The data folder must exist before the settings store in it is opened.
bool Runner::prepare(std::string& error) {
  Files& files = Files::instance();
  if (!options_.assetsDir.empty()) {
    std::error_code ec;
    // With an error_code this call does not throw. It is false both for a missing path and for a
    // plain file, so exists() picks the wording.
    if (!std::filesystem::is_directory(options_.assetsDir, ec)) {
      error = "the assets folder '" + options_.assetsDir +
              (std::filesystem::exists(options_.assetsDir, ec) ? "' is not a folder" : "' does not exist");
      return false;
    }
    files.setAssetsDir(options_.assetsDir);
  }
  if (!options_.dataDir.empty()) files.setWritableDir(options_.dataDir);
  // Runs without a dataDir option too, on the folder Files already has.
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
  // The same width and height as in toView(), so that script points and the director's frame
  // agree.
  d.setFrameSize({static_cast<float>(options_.viewWidth), static_cast<float>(options_.viewHeight)});
  return true;
}

// Scales a script point to the view and flips y. In a 2048 x 1536 view, (512, 192) becomes (1024,
// 1152).
Vec2 Runner::toView(float x, float y) const {
  return scriptToView({x, y}, {static_cast<float>(options_.viewWidth), static_cast<float>(options_.viewHeight)});
}

bool Runner::launch(Application& app, const std::vector<ScriptCommand>& commands, size_t& played) {
  played = 0;
  // Stops at the first command that is not an answer. played is then the index at which run() goes
  // on, so no command is played twice; later answers wait for their turn.
  while (played < commands.size() && commands[played].kind == ScriptCommand::Kind::Answer)
    play(app, commands[played++]);
  app.initGLContextAttrs();
  if (!app.applicationDidFinishLaunching()) {
    logLine("the application did not start");
    return false;
  }
  return true;
}

// The scene goes first, while settings and trace are still open to whatever its teardown calls.
// Closing the store does not flush it: values set since the last flush are dropped.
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
    // play() does nothing for a quit, so the loop has to look for it, and so does any other loop
    // over the commands. finish() still runs afterwards.
    if (c.kind == ScriptCommand::Kind::Quit) break;
    if (!play(app, c)) return 1;
  }
  return finish() ? 0 : 1;
}

// Returns true for every kind: a missing host callback or a failed screenshot is logged and the
// script goes on.
bool Runner::play(Application& app, const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  Director& d = Director::instance();
  EventDispatcher& input = d.eventDispatcher();
  switch (c.kind) {
    case Kind::Wait:
      d.runFor(c.seconds);
      return true;
    // Both touches come at one point with no frame between them. A press that has to last is
    // written as down, wait, up.
    case Kind::Tap: {
      Vec2 p = toView(c.x, c.y);
      input.dispatchTouchBegan(p);
      input.dispatchTouchEnded(p);
      return true;
    }
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: {
      Vec2 p = toView(c.x, c.y);
      if (c.kind == Kind::Down) input.dispatchTouchBegan(p);
      if (c.kind == Kind::Move) input.dispatchTouchMoved(p);
      if (c.kind == Kind::Up) input.dispatchTouchEnded(p);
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
      // An unset hook and a hook that returns false end in the same log line; testing fn first
      // avoids calling an empty std::function.
      if (!fn || !fn(c.name, c.text)) logf("script line %d: the host has no callback '%s'", c.line, c.name.c_str());
      return true;
    }
    case Kind::Answer:
      if (hooks_.answer) hooks_.answer(c.name, c.text);
      return true;
    case Kind::Screenshot: {
      // Without a screenshots folder the name is relative to the working directory. parseScript()
      // has already refused names with slashes.
      std::string path = options_.screenshotsDir.empty() ? c.name : options_.screenshotsDir + "/" + c.name;
      if (!d.saveScreenshot(path)) {
        logf("script line %d: could not write the screenshot '%s'", c.line, path.c_str());
        ++unwrittenScreenshots_;
      }
      return true;
    }
    case Kind::Dump: {
      // Ordered JSON keeps fields in the order they were added.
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

// An empty script and a failure differ: the first is an empty vector, the second nullopt with
// error set.
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& name, std::string& error) {
  std::string text;
  if (name.empty()) return std::vector<ScriptCommand>{};
  std::string why;
  auto bytes =
      name == "-" ? readStream(STDIN_FILENO, FileKind::Script, &why) : readFileBytes(name, FileKind::Script, &why);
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
