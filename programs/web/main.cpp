// The app in a web browser: the page's host (web/host.js) in the phone's host
// application's place, SDL_mixer on Web Audio as the audio player, the
// window's loop on the browser's animation frames.
#include <memory>

#include "AndroidJNI.h"
#include "GameApp.h"
#include "GoogleAnalytics.h"
#include "audio/audio.h"
#include "audio/mixer/mixer_audio_device.h"
#include "audio/recording/recording_audio_device.h"
#include "demoClass.h"
#include "desktop/web/browser_run.h"
#include "host/host_bridge.h"
#include "host/host_callbacks.h"
#include "host/web/web_host_bridge.h"

int main(int argc, char** argv) {
  // Lives as long as the page: the frames go on after main() returns.
  static std::unique_ptr<eng::WebHostBridge> host;
  return eng::runInBrowser(
      argc, argv,
      {{"analytics-url", "URL", "send the analytics hits here (default: only traced)", {}},
       {"tracking-id", "ID", "the analytics property the hits are for", {}}},
      [](const eng::RunnerOptions& options, eng::RunnerHostHooks& hooks) -> std::unique_ptr<eng::Application> {
        std::unique_ptr<eng::AudioDevice> device = eng::MixerAudioDevice::open();
        if (!device) device = std::make_unique<eng::RecordingAudioDevice>();
        eng::Audio::instance().setDevice(std::move(device));

        if (options.extra.count("analytics-url")) GoogleAnalytics::setEndpoint(options.extra.at("analytics-url"));
        if (options.extra.count("tracking-id")) GoogleAnalytics::setTrackingId(options.extra.at("tracking-id"));

        RegisterAndroidJNINatives();
        host = std::make_unique<eng::WebHostBridge>(demoClass::hostProfile());
        eng::WebHostBridge* h = host.get();
        hooks.deliver = [](const std::string& m, const std::string& a) {
          return eng::HostCallbacks::instance().deliver(m, a);
        };
        hooks.deliverFromThread = hooks.deliver;
        hooks.answer = [h](const std::string& m, const std::string& t) { h->setScriptAnswer(m, t); };
        eng::setHostBridge(host.get());
        return std::make_unique<GameApp>();
      });
}
