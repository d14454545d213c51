#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AndroidJNI.h"
#include "GameApp.h"
#include "Globals.h"
#include "audio/audio.h"
#include "audio/recording/recording_audio_device.h"
#include "base/files.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "base/random.h"
#include "core/director/director.h"
#include "core/scene/scene.h"
#include "demoClass.h"
#include "host/host_bridge.h"
#include "host/host_callbacks.h"
#include "host/scripted/scripted_host_bridge.h"
#include "platform/device.h"
#include "render/texture.h"
#include "settings/settings.h"
#include "tests/support/test_support.h"

namespace testing_support {

// The app as the runner starts it: a fresh engine on the virtual clock, the
// bundled assets, a settings store in a temp folder, a recording audio device
// and the scripted host with the app's classes. launch() runs GameApp's
// launch handler; relaunch() starts a new process's worth of state on the
// same data folder.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogToStderr(false);
    eng::Files::instance().setAssetsDir(sourcePath("assets"));
    eng::Files::instance().setWritableDir(dir.file("data"));
    eng::makeDirs(dir.file("data"));
    eng::Random::instance().seed(1);
    freshProcess();
  }
  void TearDown() override {
    endProcess();
    eng::Settings::instance().close();
  }

  void freshProcess(const std::string& language = "en", eng::Size view = {1024, 768}) {
    endProcess();
    ResetGlobals();
    eng::Device::instance().setLanguageCode(language);
    eng::Director::instance().setFrameSize(view);
    eng::Settings::instance().open(dir.file("data/settings.json"));
    auto device = std::make_unique<eng::RecordingAudioDevice>();
    audio = device.get();
    eng::Audio::instance().setDevice(std::move(device));
    host = std::make_unique<eng::ScriptedHostBridge>(demoClass::hostClassTable());
    eng::setHostBridge(host.get());
    RegisterAndroidJNINatives();
    app = std::make_unique<GameApp>();
  }

  void launch(const std::string& language = "en", eng::Size view = {1024, 768}) {
    freshProcess(language, view);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
  }

  void endProcess() {
    eng::Director::instance().reset();
    eng::MainQueue::instance().drain();
    eng::TextureCache::instance().removeAll();
    eng::AutoreleasePool::instance().drain();
    app.reset();
    eng::setHostBridge(nullptr);
    host.reset();
    eng::Audio::instance().shutdown();
    audio = nullptr;
  }

  eng::Director& director() { return eng::Director::instance(); }
  void runFor(double seconds) { director().runFor(seconds); }
  std::string runningSceneName() {
    eng::Scene* s = director().getRunningScene();
    return s ? s->sceneName() : "";
  }

  TempDir dir;
  std::unique_ptr<eng::ScriptedHostBridge> host;
  std::unique_ptr<GameApp> app;
  eng::RecordingAudioDevice* audio = nullptr;
};

}  // namespace testing_support
