#include "launch/launch.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <iostream>

#include "audio/audio.h"
#include "audio/audio_backends.h"
#include "audio/recording/recording_audio_device.h"
#include "base/files.h"
#include "base/log.h"
#include "core/director/director.h"
#include "desktop/desktop_loop.h"
#include "desktop/desktop_message_boxes.h"
#include "desktop/desktop_window.h"
#include "http/http_client.h"
#include "platform/application.h"
#include "runner/runner.h"
#include "video/threaded/threaded_video_device.h"
#include "video/video_player.h"

namespace eng {

// Calls the registration of every backend this build has (written by CMake
// from the backends' folders).
void registerBuiltBackends();

namespace {

const std::string* option(const RunnerOptions& options, const char* name) {
  auto it = options.extra.find(name);
  return it == options.extra.end() ? nullptr : &it->second;
}

// The option that chooses among a registry's backends: its names are the
// choices, its help `lead` and then each backend's.
template <class Registry>
OptionSpec backendOption(const Registry& registry, const char* name, const std::string& lead) {
  OptionSpec choice{name, "", lead + registry.helps(), {}};
  for (const auto& entry : registry.entries()) choice.choices.push_back(entry.name);
  return choice;
}

// The backend the option names (the options' parser has held it to the
// registry's names), or the run's default.
template <class Registry>
const typename Registry::Entry* chooseBackend(const Registry& registry, const RunnerOptions& options,
                                              const char* name) {
  const std::string* asked = option(options, name);
  if (!asked) return registry.defaultFor(!options.headless);
  const auto* entry = registry.find(*asked);
  if (!entry) logf("--%s: no backend '%s'", name, asked->c_str());
  return entry;
}

// The audio device and the host of the run, then the app. nullptr after a
// log line when a backend is not in this build or cannot be opened.
std::unique_ptr<Application> openApp(const LaunchSetup& setup, const RunnerOptions& options, HostHooks& hooks,
                                     std::unique_ptr<HostBridge>& host) {
  if (!setup.host) return setup.makeApp(options);
  const AudioBackends::Entry* audio = chooseBackend(audioBackends(), options, "audio");
  if (!audio) return nullptr;
  const HostBackends::Entry* hostEntry = chooseBackend(hostBackends(), options, "host");
  if (!hostEntry) return nullptr;
  // Headless runs decode real sound into SDL's silent driver, so a missing
  // or broken file still shows up.
  if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<AudioDevice> device;
  if (audio->open) device = audio->open(!options.headless);
  if (!device) device = std::make_unique<RecordingAudioDevice>();
  Audio::instance().setDevice(std::move(device));

  if (!hostEntry->open) {
    logf("--host %s: %s", hostEntry->name.c_str(), hostEntry->missingReason.c_str());
    return nullptr;
  }
  HostBackendContext context{*setup.host, !options.headless, [] { return Director::instance().time(); }};
  std::string error;
  std::optional<HostBackend> backend = hostEntry->open(context, error);
  if (!backend) {
    logf("--host %s: %s", hostEntry->name.c_str(), error.c_str());
    return nullptr;
  }
  host = std::move(backend->bridge);
  hooks = std::move(backend->hooks);
  setHostBridge(host.get());
  return setup.makeApp(options);
}

int run(int argc, char** argv, const LaunchSetup& setup, std::unique_ptr<HostBridge>& host) {
#ifdef __GLIBC__
  // glibc gives each allocating thread an arena of its own and seldom hands
  // back what is freed into one: the pictures the decoding workers made and
  // the main thread freed kept a play-through 25 MB above its need.
  mallopt(M_ARENA_MAX, 2);
  // Pictures, video frames and files read whole get pages of their own,
  // handed back when freed. Left to itself glibc raises this threshold to
  // the largest block freed so far, and pictures a worker decoded and the
  // main thread freed then stay as holes in the worker's arena.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::vector<OptionSpec> extraOptions;
  if (setup.host) {
    extraOptions.push_back(backendOption(audioBackends(), "audio", ""));
    extraOptions.push_back(backendOption(hostBackends(), "host", "the phone's host: "));
  }
  extraOptions.insert(extraOptions.end(), setup.extraOptions.begin(), setup.extraOptions.end());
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
  HostHooks hooks;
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
      const ProgramWindow& look = setup.window;
      if (!look.title.empty()) window->setTitle(look.title);
      if (!look.icon.empty() && !window->setIcon(Files::instance().assetPath(look.icon), why))
        logf("%s: no window icon (%s)", look.icon.c_str(), why.c_str());
    }
  }
  if (!window && !options->record.empty()) logLine("--record records a window session: nothing is recorded");
  std::unique_ptr<Application> app = openApp(setup, runner.options(), hooks, host);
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

}  // namespace

int launch(int argc, char** argv, const LaunchSetup& setup) {
  static const bool registered = (registerBuiltBackends(), true);
  (void)registered;
  std::unique_ptr<HostBridge> host;
  const int rc = run(argc, argv, setup, host);
  if (setup.host) {
    HttpClient::instance().shutdown();
    Audio::instance().shutdown();
    setHostBridge(nullptr);
    host.reset();
  }
  return rc;
}

}  // namespace eng
