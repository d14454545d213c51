/*
 * Drives the app's start, pause and resume. Launch makes sure there is a view, settles the
 * language, records the window size, resets a group of settings, fills the shared name lists and
 * then runs the splash scene, in that order, so the lists and sizes are ready before a scene runs.
 * Going to the background silences audio and stops a showing video; coming back restores only what
 * the music and effects switches allow. Both handlers learn the state of the screens from globals
 * such as WhichView, isVideo_On and _videoPlayer.
 */
#include "GameApp.h"

#include <cstdint>
#include <string>

#include "Globals.h"
#include "MultiLanguage.h"
#include "SplashScreen.h"
#include "audio/audio.h"
#include "base/log.h"
#include "core/director/director.h"
#include "demoClass.h"
#include "host/host_bridge.h"
#include "platform/device.h"
#include "settings/settings.h"
#include "video/video_player.h"

namespace {

// The maker's apps in the order of the category grid: farm, desert (this
// app), sea, birds, insects, jungle, fruits, vehicles, dinosaurs, pets.
const char* const kStoreIds[10] = {
    "com.quorvin.farmfriends", "com.quorvin.mirabelt",  "com.quorvin.seacritters", "com.quorvin.birdsong",
    "com.quorvin.buggies",     "com.quorvin.junglejam", "com.quorvin.fruitbasket", "com.quorvin.vroomvroom",
    "com.quorvin.dinostomp",   "com.quorvin.petpals",
};

const char* const kVideoNames[14] = {
    "ant.mp4",     "camel.mp4", "donkey.mp4", "eagle.mp4",   "foxxadf.mp4", "Iguana.mp4",   "mouse.mp4",
    "ostrich.mp4", "owl.mp4",   "quil.mp4",   "snake 2.mp4", "spider.mp4",  "Turkey-1.mp4", "vulture.mp4",
};

void setAndFlushInt(const char* key, int v) {
  eng::Settings::instance().setInt(key, v);
  eng::Settings::instance().flush();
}

void setAndFlushBool(const std::string& key, bool v) {
  eng::Settings::instance().setBool(key, v);
  eng::Settings::instance().flush();
}

// Compares floats exactly and in landscape order: 568 x 320 matches its entry, 320 x 568 does not.
bool sizeIs(const eng::Size& s, float w, float h) { return s.width == w && s.height == h; }

// The last number the start-up flag loop reads: above what any launch stores
// (1000), and it bounds the loop's writes and flushes.
constexpr int kLastSpineFlag = 2000;

}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

// Null when the running application is not a GameApp.
GameApp* GameApp::getInstance() { return dynamic_cast<GameApp*>(eng::Application::getInstance()); }

void GameApp::initGLContextAttrs() {
  // 8 bits for each of the four colour channels make 32, and depth and stencil together make
  // another 32.
  eng::GLContextAttrs attrs;
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  setGLContextAttrs(attrs);
}

int GameApp::getCurrentLanguageID() { return LanguageIdForCode(eng::Device::instance().languageCode()); }

void GameApp::ShowFullScreenAd() {
  // "()V" is the JNI signature of a method with no arguments and no result.
  eng::hostCallStaticVoid(eng::hostBridge(), demoClass::kEngineActivity, "showInterstitialAd", "()V");
}

bool GameApp::applicationDidFinishLaunching() {
  eng::Director& director = eng::Director::instance();
  eng::Settings& settings = eng::Settings::instance();
  if (!director.hasView()) director.createView("MyGame");

  LanguageID = DecideLanguageID();
  demoClass::My_LanguageCodeIs(LanguageID);

  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  // Taken before the design resolution is set, because the tests below compare real window sizes
  // such as 1334 x 750.
  eng::Size size = director.getWinSize();
  GlobalSizeX = size.width;
  GlobalSizeY = size.height;
  if (sizeIs(size, 568, 320)) {
    isIphone5 = true;
  } else if (sizeIs(size, 2208, 1242) || sizeIs(size, 1334, 750)) {
    isIphone5 = true;
  } else if (sizeIs(size, 1136, 640)) {
    isIphone5 = true;
  }
  director.setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
  if (isIphone5) btn_Scale_Y = 1.25f;

  // Launches store 1000, so the loop runs once; a damaged store could hold
  // any int, and a pass per number up to it would hold the launch for ever.
  for (int64_t i = 1000; i <= settings.getInt("SpineResetData"); ++i) {
    if (i > kLastSpineFlag) {
      eng::logf("SpineResetData %d is past %d: the flag loop stops there", settings.getInt("SpineResetData"),
                kLastSpineFlag);
      break;
    }
    // With 1000 stored, the single pass reads the text under the key "1000" and clears the flag
    // that text names. The loop has to run before SpineResetData is put back to 1000 below, or
    // flags numbered above 1000 would be passed over.
    std::string flag = settings.getString(std::to_string(i));
    setAndFlushBool("SpineDataFlag_" + flag, false);
  }

  setAndFlushInt("SpineIndex", 1);
  setAndFlushBool("IsAppOpenFirsTime_Spine", false);
  setAndFlushInt("SpineResetData", 1000);
  setAndFlushBool("Hint_On", true);

  LanguageID = DecideLanguageID();
  demoClass::My_LanguageCodeIs(LanguageID);

  setAndFlushBool("CheckGameStatusOnce", true);

  Icon_Link_Tmp.assign(std::begin(kStoreIds), std::end(kStoreIds));
  // As filled here, the list takes indexes 0 to 13.
  Video_Name.assign(std::begin(kVideoNames), std::end(kVideoNames));

  eng::Scene* splash = SplashScreen::createScene();
  isIphone5 = true;
  director.runWithScene(splash);

  demoClass::Initialize_AdmobBanner();
  demoClass::LoadZELPromotion();
  return true;
}

void GameApp::applicationDidEnterBackground() {
  eng::Director::instance().stopAnimation();
  eng::Audio::instance().setEffectsVolume(0.0f);
  eng::Audio::instance().setMusicVolume(0.0f);
  if (WhichView == 3 && isVideo_On) {
    eng::logLine("AAAAA");
    if (_videoPlayer) _videoPlayer->stop();
  }
}

void GameApp::applicationWillEnterForeground() {
  eng::Director::instance().startAnimation();
  if (WhichView == 3 && isVideo_On) {
    eng::logLine("AAAAA");
    // The player gets its file again before it plays. The range test keeps a counter such as -1,
    // or 14 with the names set at launch, from reading outside the list.
    if (_videoPlayer && NextPrevCounter >= 0 && NextPrevCounter < static_cast<int>(Video_Name.size())) {
      _videoPlayer->setFileName(Video_Name[NextPrevCounter]);
      _videoPlayer->play();
    }
  }
  // Both volumes went to 0 on the way to the background; a switch that is off leaves its volume
  // there.
  if (music == 1) eng::Audio::instance().setMusicVolume(1.0f);
  if (effects == 1) eng::Audio::instance().setEffectsVolume(1.0f);
}
