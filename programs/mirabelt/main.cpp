// The app on the runner. Headless, the scripted host stands in for the phone's
// host application; in a window, the desktop host does, with keys for the
// host's own callbacks. SDL_mixer (or a recording device) is the audio player.
#include <cstdlib>
#include <memory>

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
#include "engine/host/scripted_host_bridge.h"
#include "engine/http/http_client.h"
#include "engine/runner/runner.h"

namespace {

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
  // F5 squeezes the screen to 90 % and back.
  setup.keys = {{"F5", "ScaleMyView", {"89", "99"}},
                {"F6", "isAdColonyAdAvailable", {}},
                {"F7", "AdColonyVideoShown", {}}};
  setup.clock = [] { return eng::Director::instance().time(); };
  return std::make_unique<eng::DesktopHostBridge>(std::move(setup));
}

}  // namespace

int main(int argc, char** argv) {
  static std::unique_ptr<eng::ScriptedHostBridge> host;
  int rc = eng::runProgram(argc, argv, {"audio", "analytics-url", "tracking-id"}, [](const eng::RunnerOptions& options, eng::RunnerHostHooks& hooks)
                                                      -> std::unique_ptr<eng::Application> {
    std::string audio = options.extra.count("audio") ? options.extra.at("audio") : "mixer";
    if (audio != "mixer" && audio != "recording") {
      eng::logf("--audio wants mixer or recording, not '%s'", audio.c_str());
      return nullptr;
    }
    // Headless runs decode real sound into SDL's silent driver, so a missing
    // or broken file still shows up.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<eng::AudioDevice> device;
    if (audio == "mixer") device = eng::MixerAudioDevice::open();
    if (!device) device = std::make_unique<eng::RecordingAudioDevice>();
    eng::Audio::instance().setDevice(std::move(device));

    if (options.extra.count("analytics-url")) GoogleAnalytics::setEndpoint(options.extra.at("analytics-url"));
    if (options.extra.count("tracking-id")) GoogleAnalytics::setTrackingId(options.extra.at("tracking-id"));

    if (options.headless) {
      host = std::make_unique<eng::ScriptedHostBridge>(demoClass::hostClassTable());
    } else {
      std::unique_ptr<eng::DesktopHostBridge> desktop = makeDesktopHost();
      eng::DesktopHostBridge* d = desktop.get();
      hooks.due = [d](double now) { return d->takeDue(now); };
      hooks.keyDelivery = [d](const std::string& key) { return d->deliveryForKey(key); };
      hooks.watchAnswers = [d](eng::RunnerHostHooks::AnswerObserver o) { d->setAnswerObserver(std::move(o)); };
      host = std::move(desktop);
    }
    eng::setHostBridge(host.get());
    RegisterAndroidJNINatives();
    hooks.deliver = [](const std::string& m, const std::string& a) { return eng::HostCallbacks::instance().deliver(m, a); };
    hooks.deliverFromThread = [](const std::string& m, const std::string& a) {
      return eng::HostCallbacks::instance().deliverFromNewThread(m, a);
    };
    hooks.answer = [](const std::string& m, const std::string& t) { host->setAnswer(m, t); };
    return std::make_unique<GameApp>();
  });
  eng::HttpClient::instance().shutdown();
  eng::Audio::instance().shutdown();
  eng::setHostBridge(nullptr);
  host.reset();
  return rc;
}
