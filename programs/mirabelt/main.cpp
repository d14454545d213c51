// The app on the headless runner: the scripted host stands in for the phone's
// host application, SDL_mixer (or a recording device) for the audio player.
#include <cstdlib>
#include <memory>

#include "AndroidJNI.h"
#include "GameApp.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "engine/audio/audio.h"
#include "engine/audio/mixer_audio_device.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/base/log.h"
#include "engine/host/host_bridge.h"
#include "engine/host/host_callbacks.h"
#include "engine/host/scripted_host_bridge.h"
#include "engine/http/http_client.h"
#include "engine/runner/runner.h"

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

    host = std::make_unique<eng::ScriptedHostBridge>(demoClass::hostClassTable());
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
