// The app on the runner. Headless, the scripted host stands in for the phone's
// host application; in a window, the desktop host does, with keys for the
// host's own callbacks. --host jvm puts the host's Java classes in their place,
// on a Java runtime inside the program. SDL_mixer (or a recording device) is
// the audio player.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include "AndroidJNI.h"
#include "GameApp.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "engine/audio/audio.h"
#include "engine/audio/mixer_audio_device.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/host/desktop_host_bridge.h"
#include "engine/host/host_bridge.h"
#include "engine/host/host_callbacks.h"
#include "engine/host/host_keys.h"
#include "engine/host/scripted_host_bridge.h"
#include "engine/http/http_client.h"
#include "engine/runner/runner.h"
#ifdef MIRABELT_HAVE_JVM
#include "engine/host/jvm_host_bridge.h"
#endif

namespace {

// SIGTERM ends the program at any time. Left to SDL, the signal becomes a
// quit event that only a window's loop reads, when it next reads events: a
// headless run never ended, nor did a window run busy in a long step. Here
// the signal wakes a thread of its own. In a window it asks the loop to quit,
// as closing the window does, and ends the program itself if that has not
// happened within 2 s (or at a second SIGTERM); headless it ends it at once.
pid_t gProgramPid = 0;
int gTermPipe[2] = {-1, -1};

[[noreturn]] void endByTerm() {
  std::signal(SIGTERM, SIG_DFL);
  kill(gProgramPid, SIGTERM);
  _exit(128 + SIGTERM);
}

void onTerm(int) {
  // A process forked from this one (SDL's message box on X11) ends as usual.
  if (getpid() != gProgramPid) {
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
    return;
  }
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(gTermPipe[1], &byte, 1);
  errno = saved;
}

void endOnTerm() {
  gProgramPid = getpid();
  if (pipe2(gTermPipe, O_CLOEXEC) != 0) return;
  struct sigaction action = {};
  action.sa_handler = onTerm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Installed before SDL starts, which then leaves the signal alone.
  if (sigaction(SIGTERM, &action, nullptr) != 0) return;
  std::thread([] {
    char byte = 0;
    ssize_t got = 0;
    do got = read(gTermPipe[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1) return;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      pollfd again = {gTermPipe[0], POLLIN, 0};
      while (poll(&again, 1, 2000) < 0 && errno == EINTR) {
      }
    }
    endByTerm();
  }).detach();
}

// The keys of a window run's host: F5 squeezes the screen to 90 % and back.
std::vector<eng::DesktopHostKey> hostKeys() {
  return {{"F5", "ScaleMyView", {"89", "99"}}, {"F6", "isAdColonyAdAvailable", {}}, {"F7", "AdColonyVideoShown", {}}};
}

// The desktop host's services, by the host method names the app calls.
std::unique_ptr<eng::DesktopHostBridge> makeDesktopHost() {
  eng::DesktopHostSetup setup;
  setup.classes = demoClass::hostClassTable();
  setup.liveCheckMethod = "availableOnGooglePlay";
  setup.liveFile = eng::Files::instance().writablePath("desktop_host.json");
  setup.shareMethod = "SaveImageAndroidJNI";
  setup.shareDoneCallback = "saveShareCallback";
  setup.storeMethod = "RedirectToStore";
  setup.storePage = "https://play.google.com/store/apps/details?id=%s";
  setup.keys = hostKeys();
  setup.clock = [] { return eng::Director::instance().time(); };
  return std::make_unique<eng::DesktopHostBridge>(std::move(setup));
}

#ifdef MIRABELT_HAVE_JVM
// The host's Java classes on the embedded runtime. Headless runs are on the
// virtual clock, so the host reports the share done only when the script
// says (as the scripted host); in a window it does so by itself.
std::unique_ptr<eng::JvmHostBridge> openJvmHost(bool window) {
  eng::Files& files = eng::Files::instance();
  eng::JvmHostSetup setup;
  // An installed program's jar is among its installed data; the build tree's
  // is where the build wrote it.
  const std::string installed = eng::Files::installedDataDir();
  setup.classPath = installed.empty() ? std::string(MIRABELT_HOST_JAR) : installed + "/mirabelt_host.jar";
  setup.callbackClass = demoClass::kAndroidJNI;
  setup.properties = {{"host.dataDir", files.writableDir()},
                      {"host.liveFile", files.writablePath("desktop_host.json")},
                      {"host.reportDelay", window ? "0.5" : ""}};
  std::string error;
  std::unique_ptr<eng::JvmHostBridge> bridge = eng::JvmHostBridge::open(setup, error);
  if (!bridge) eng::logf("--host jvm: %s", error.c_str());
  return bridge;
}
#endif

// The app's options beyond the runner's own.
std::vector<eng::OptionSpec> appOptions() {
  return {
      {"audio", "", "SDL_mixer's output (default) or a record of the requests", {"mixer", "recording"}},
      {"host", "", "the phone's host: the script's (default headless), the desktop's (default in a window) or its Java classes",
       {"scripted", "desktop", "jvm"}},
      {"analytics-url", "URL", "send the analytics hits here (default: only traced)", {}},
      {"tracking-id", "ID", "the analytics property the hits are for", {}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  endOnTerm();
  static std::unique_ptr<eng::HostBridge> host;
  int rc = eng::runProgram(
      argc, argv, appOptions(),
      [](const eng::RunnerOptions& options, eng::RunnerHostHooks& hooks) -> std::unique_ptr<eng::Application> {
        // The runner has checked the values against appOptions().
        std::string audio = options.extra.count("audio") ? options.extra.at("audio") : "mixer";
        std::string hostKind = options.extra.count("host") ? options.extra.at("host")
                               : options.headless            ? "scripted"
                                                             : "desktop";
        // Headless runs decode real sound into SDL's silent driver, so a missing
        // or broken file still shows up.
        if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::unique_ptr<eng::AudioDevice> device;
        if (audio == "mixer") device = eng::MixerAudioDevice::open();
        if (!device) device = std::make_unique<eng::RecordingAudioDevice>();
        eng::Audio::instance().setDevice(std::move(device));

        if (options.extra.count("analytics-url")) GoogleAnalytics::setEndpoint(options.extra.at("analytics-url"));
        if (options.extra.count("tracking-id")) GoogleAnalytics::setTrackingId(options.extra.at("tracking-id"));

        RegisterAndroidJNINatives();
        auto byName = [](const std::string& m, const std::string& a) {
          return eng::HostCallbacks::instance().deliver(m, a);
        };
        auto byNameFromThread = [](const std::string& m, const std::string& a) {
          return eng::HostCallbacks::instance().deliverFromNewThread(m, a);
        };
        if (hostKind == "jvm") {
#ifdef MIRABELT_HAVE_JVM
          std::unique_ptr<eng::JvmHostBridge> jvm = openJvmHost(!options.headless);
          if (!jvm) return nullptr;
          eng::JvmHostBridge* j = jvm.get();
          // The script's callbacks go through the host's Java classes.
          hooks.deliver = [j](const std::string& m, const std::string& a) { return j->deliver(m, a, false); };
          hooks.deliverFromThread = [j](const std::string& m, const std::string& a) {
            return j->deliver(m, a, true);
          };
          hooks.answer = [j](const std::string& m, const std::string& t) { j->setAnswer(m, t); };
          auto keys = std::make_shared<eng::HostKeys>(hostKeys());
          hooks.keyDelivery = [keys](const std::string& key) { return keys->deliveryForKey(key); };
          hooks.watchAnswers = [j](eng::RunnerHostHooks::AnswerObserver o) { j->setAnswerObserver(std::move(o)); };
          host = std::move(jvm);
#else
          eng::logLine("--host jvm: this build has no Java runtime (no JDK was found when it was configured)");
          return nullptr;
#endif
        } else {
          std::unique_ptr<eng::ScriptedHostBridge> scripted;
          if (hostKind == "desktop") {
            std::unique_ptr<eng::DesktopHostBridge> desktop = makeDesktopHost();
            eng::DesktopHostBridge* d = desktop.get();
            hooks.due = [d](double now) { return d->takeDue(now); };
            hooks.keyDelivery = [d](const std::string& key) { return d->deliveryForKey(key); };
            hooks.watchAnswers = [d](eng::RunnerHostHooks::AnswerObserver o) { d->setAnswerObserver(std::move(o)); };
            scripted = std::move(desktop);
          } else {
            scripted = std::make_unique<eng::ScriptedHostBridge>(demoClass::hostClassTable());
          }
          eng::ScriptedHostBridge* s = scripted.get();
          hooks.deliver = byName;
          hooks.deliverFromThread = byNameFromThread;
          hooks.answer = [s](const std::string& m, const std::string& t) { s->setAnswer(m, t); };
          host = std::move(scripted);
        }
        eng::setHostBridge(host.get());
        return std::make_unique<GameApp>();
      },
      {"Mirabelt", "app_icon.png"});
  eng::HttpClient::instance().shutdown();
  eng::Audio::instance().shutdown();
  eng::setHostBridge(nullptr);
  host.reset();
  return rc;
}
