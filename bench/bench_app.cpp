/*
 * Runs the whole app without a visible window so that benchmarks can enter its screens and time
 * them. AppSession sets up the engine's shared singletons, launches the app and takes it all down
 * again, which is why two sessions must not overlap. Entering a screen records a start time on the
 * director's clock, and runTo() and sinceEnter() measure from it. The free functions map each
 * screen to its scene, timings and predecessor, and count running nodes.
 */
#include "bench/bench_app.h"

#include <cstdlib>
#include <cstring>

#include "AndroidJNI.h"
#include "GameApp.h"
#include "Globals.h"
#include "MainScreen_Bird.h"
#include "Other_Games.h"
#include "PlayArea_Video.h"
#include "audio/audio.h"
#include "audio/mixer/mixer_audio_device.h"
#include "audio/recording/recording_audio_device.h"
#include "base/files.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "base/random.h"
#include "core/director/director.h"
#include "core/scene/scene.h"
#include "demoClass.h"
#include "host/host_bridge.h"
#include "host/scripted/scripted_host_bridge.h"
#include "http/http_client.h"
#include "platform/device.h"
#include "render/texture.h"
#include "settings/settings.h"
#include "transition/TransitionRoundFade.h"

namespace bench {

const char* screenName(Screen screen) {
  switch (screen) {
    case Screen::Main:
      return "main";
    case Screen::Category:
      return "category";
    case Screen::PlayArea:
      return "play_area";
  }
  return "?";
}

eng::Scene* createScreenScene(Screen screen) {
  switch (screen) {
    case Screen::Main:
      return MainScreen_Bird::createScene();
    case Screen::Category:
      return Other_Games::createScene();
    case Screen::PlayArea:
      return PlayArea_Video::createScene();
  }
  return nullptr;
}

Screen cameFrom(Screen screen) {
  switch (screen) {
    case Screen::Main:
      return Screen::Category;
    case Screen::Category:
      return Screen::Main;
    case Screen::PlayArea:
      return Screen::Category;
  }
  return Screen::Main;
}

double restTime(Screen screen) {
  switch (screen) {
    case Screen::Main:
      return 30;
    case Screen::Category:
      return 10;
    case Screen::PlayArea:
      return 12;
  }
  return 10;
}

// The play area starts spelling at 0.5 s; seven letters at one a second last until 7.5 s, and the
// window closes a second later.
Window busyWindow(Screen screen) {
  switch (screen) {
    case Screen::Main:
      return {0, 6};
    case Screen::Category:
      return {0, 3};
    case Screen::PlayArea:
      return {0.5, 8.5};
  }
  return {0, 1};
}

AppSession::AppSession(const std::string& language, eng::Size view) {
  eng::setLogToStderr(false);
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  dataDir_ = dir_.file("data");
  eng::makeDirs(dataDir_);
  eng::Files::instance().setAssetsDir(testing_support::sourcePath("assets"));
  eng::Files::instance().setWritableDir(dataDir_);
  eng::Settings::instance().open(dir_.file("data/settings.json"));
  // A fixed seed gives each session the same random sequence, so runs can be compared.
  eng::Random::instance().seed(1234);
  eng::Device::instance().setLanguageCode(language);
  eng::Director::instance().setFrameSize(view);
  ResetGlobals();

  std::unique_ptr<eng::AudioDevice> device = eng::MixerAudioDevice::open();
  // Without a mixer device the recording device takes its place, so the app still has an audio
  // device.
  if (!device) device = std::make_unique<eng::RecordingAudioDevice>();
  eng::Audio::instance().setDevice(std::move(device));
  host_ = std::make_unique<eng::ScriptedHostBridge>(demoClass::hostClassTable());
  // Every app of the category grid is live, so that all its icons show.
  host_->setAnswer("availableOnGooglePlay", "1:1:1:1:1:1:1:1:1:1");
  // The bridge gets a plain pointer while host_ keeps ownership. It is set before the launch
  // handler runs, so host calls made during launch reach the scripted host.
  eng::setHostBridge(host_.get());
  RegisterAndroidJNINatives();
  app_ = std::make_unique<GameApp>();
  app_->initGLContextAttrs();
  // A constructor has no result to return, and a benchmark of an app that failed to launch would
  // mean nothing.
  if (!app_->applicationDidFinishLaunching()) std::abort();
}

// The order matters: scenes go first, then queued work, textures and autoreleased objects, all
// while the app and host still exist. The global bridge pointer is cleared before host_ is
// destroyed, so it never dangles.
AppSession::~AppSession() {
  eng::Director::instance().reset();
  eng::MainQueue::instance().drain();
  eng::TextureCache::instance().removeAll();
  eng::AutoreleasePool::instance().drain();
  eng::HttpClient::instance().shutdown();
  app_.reset();
  eng::setHostBridge(nullptr);
  host_.reset();
  eng::Audio::instance().shutdown();
  eng::Settings::instance().close();
}

// Must run before the scene is created, because the choice of animal and the hint setting are
// globals. Other screens ignore the animal.
void AppSession::prepareScreen(Screen screen, int animal) {
  if (screen == Screen::PlayArea) {
    Selected_Character = animal;
    eng::Settings::instance().setBool("Hint_On", false);
  }
}

void AppSession::enter(Screen screen, int animal) {
  prepareScreen(screen, animal);
  eng::Director& d = eng::Director::instance();
  d.replaceScene(createScreenScene(screen));
  d.stepFrames(1);
  // Read after the first frame, so that frame does not count towards runTo().
  enteredAt_ = d.time();
}

void AppSession::enterThroughFade(Screen screen, int animal) {
  prepareScreen(screen, animal);
  eng::Director& d = eng::Director::instance();
  d.replaceScene(TransitionRoundFade::create(1.0f, createScreenScene(screen)));
  // Read before the fade, unlike in enter(), so the fade's own time counts: runTo(12) after a
  // one-second fade leaves about 11 s.
  enteredAt_ = d.time();
  d.stepFrames(1);
  while (d.hasPendingScene() || dynamic_cast<eng::TransitionScene*>(d.getRunningScene())) d.stepFrames(1);
}

// Does nothing if the time has already passed. The small tolerance absorbs rounding in the summed
// frame times: 0.9999999999 counts as 1, where a bare comparison would run one frame too many.
void AppSession::runTo(double seconds) {
  eng::Director& d = eng::Director::instance();
  while (d.time() - enteredAt_ + 1e-9 < seconds) d.stepFrames(1);
}

double AppSession::sinceEnter() const { return eng::Director::instance().time() - enteredAt_; }

std::set<std::string> AppSession::cachedTextureNames() {
  std::vector<std::string> names = eng::TextureCache::instance().names();
  return {names.begin(), names.end()};
}

namespace {
// Counts the node itself and its whole subtree. Children are visited even when their parent does
// not match, and kinds are compared as text, not by pointer.
int countIn(const eng::Node* node, const char* kind) {
  int n = node->isRunning() && std::strcmp(node->kind(), kind) == 0;
  for (const auto& child : node->getChildren()) n += countIn(child.get(), kind);
  return n;
}
}  // namespace

int countRunningNodes(const char* kind) {
  const eng::Scene* scene = eng::Director::instance().getRunningScene();
  return scene ? countIn(scene, kind) : 0;
}

}  // namespace bench
