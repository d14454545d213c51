// The app on the launcher: headless on a script or in a window, with the
// audio and host backends built in (--audio, --host; see engine/launch), and
// ended by SIGTERM at any time.
#include <memory>

#include "AndroidJNI.h"
#include "GameApp.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "launch/end_on_term.h"
#include "launch/launch.h"

int main(int argc, char** argv) {
  eng::endOnTerm();
  eng::LaunchSetup setup;
  setup.extraOptions = {{"analytics-url", "URL", "send the analytics hits here (default: only traced)", {}},
                        {"tracking-id", "ID", "the analytics property the hits are for", {}}};
  setup.host = demoClass::hostProfile();
  setup.makeApp = [](const eng::RunnerOptions& options) -> std::unique_ptr<eng::Application> {
    if (options.extra.count("analytics-url")) GoogleAnalytics::setEndpoint(options.extra.at("analytics-url"));
    if (options.extra.count("tracking-id")) GoogleAnalytics::setTrackingId(options.extra.at("tracking-id"));
    RegisterAndroidJNINatives();
    return std::make_unique<GameApp>();
  };
  setup.window = {"Mirabelt", "app_icon.png"};
  return eng::launch(argc, argv, setup);
}
