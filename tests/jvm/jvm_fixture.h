#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/jvm/jvm_host_bridge.h"
#include "tests/app/app_fixture.h"

namespace testing_support {

// The app on the host's Java classes (the class path this test program was
// built with) in the process's Java runtime, with the host's records and
// answers fresh for each test and its reports off until a test asks.
class JvmAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    eng::JvmHostSetup setup;
    setup.classPath = MIRABELT_TEST_CLASS_PATH;
    // The runtime checks every native-interface call and stops at misuse.
    setup.options = {"-Xcheck:jni"};
    setup.callbackClass = demoClass::kAndroidJNI;
    setup.properties = {{"host.dataDir", dir.file("data")},
                        {"host.liveFile", dir.file("data/desktop_host.json")},
                        {"host.reportDelay", ""}};
    std::string error;
    jvm = eng::JvmHostBridge::open(setup, error);
    ASSERT_TRUE(jvm) << error;
    jvm->reset();
    useJvm();
  }
  void TearDown() override {
    if (jvm) jvm->reset();  // no late report into the next test
    AppTest::TearDown();
    jvm.reset();
  }

  // After freshProcess() or launch(), which install the scripted host.
  void useJvm() { eng::setHostBridge(jvm.get()); }
  void launchOnJvm() {
    freshProcess();
    useJvm();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
  }

  // The calls the Java classes recorded, one an entry.
  std::vector<std::string> javaCalls() {
    std::vector<std::string> out;
    std::istringstream in(jvm->recordedCalls());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // Whether a pending exception was left in the runtime on this thread.
  bool exceptionPending() { return eng::JvmHostBridge::threadEnv()->ExceptionCheck(); }

  // Runs frames until cond holds, for work a thread of the host's hands to
  // the main thread in its own time; false when it never comes.
  template <class Cond>
  bool framesUntil(Cond cond) {
    return testing_support::pumpUntil(cond, [this] { director().stepFrames(1); });
  }

  std::unique_ptr<eng::JvmHostBridge> jvm;
};

}  // namespace testing_support
