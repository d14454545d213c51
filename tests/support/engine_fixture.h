#pragma once

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/log.h"
#include "core/director/director.h"
#include "core/scene/scene.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

namespace testing_support {

// A clean director with a running, empty scene at 60 frames per second on the
// virtual clock; assets and the writable folder in a temp folder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogToStderr(false);
    eng::Director& d = eng::Director::instance();
    d.reset();
    d.setFrameSize({1024, 768});
    d.setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
    d.setAnimationInterval(1.0 / 60.0);
    eng::Files::instance().setAssetsDir(dir.path());
    eng::Files::instance().setWritableDir(dir.file("data"));
    scene = eng::Scene::create();
    d.runWithScene(scene);
  }
  void TearDown() override {
    eng::Director::instance().reset();
    eng::TextureCache::instance().removeAll();
    eng::AutoreleasePool::instance().drain();
  }
  eng::Director& director() { return eng::Director::instance(); }
  // Runs frames until virtual time reaches t (seconds since SetUp).
  void runUntil(double t) {
    while (director().time() + 1e-9 < t) director().mainLoop(director().getAnimationInterval());
  }

  TempDir dir;
  eng::Scene* scene = nullptr;
};

}  // namespace testing_support
