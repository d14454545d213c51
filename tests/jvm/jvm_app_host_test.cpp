// The app on the host's Java classes in a real Java runtime: every call into
// the host arrives in Java with its argument, the host's answers come back,
// and the host's callbacks, called from Java threads, find the app's native
// methods by their exported names.

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreenLayer.h"
#include "tests/jvm/jvm_fixture.h"

namespace {

using testing_support::TraceCapture;

class JvmAppHostTest : public testing_support::JvmAppTest {};

// Every call of the app into its host, in one order.
void callEverything() {
  demoClass::ZELPromotion_ShowMoreButton();
  demoClass::ZELPromotion_HideMoreButton();
  demoClass::ZELPromotion_ShowHomeScreenPopup(true);
  demoClass::ZELPromotion_ShowHomeScreenPopup(false);
  demoClass::ShowFullScreenAd();
  demoClass::My_LanguageCodeIs(54);
  demoClass::Open_Share_Sheet();
  demoClass::Check_Game_Live("com.quorvin.a:com.quorvin.b");
  demoClass::Redirect_To_Store("com.quorvin.b");
  demoClass::HostActivity_getInstance();
}

std::vector<nlohmann::json> hostCalls(const TraceCapture& trace) {
  std::vector<nlohmann::json> calls = trace.named("host.call");
  for (auto& c : calls) c.erase("t");
  return calls;
}

TEST_F(JvmAppHostTest, EachCallArrivesInJavaWithItsArgumentAndIsTracedAsTheScriptedHostTracesIt) {
  TraceCapture onJvm;
  callEverything();
  const std::string act = "com/quorvin/mirabelt/HostActivity.";
  const std::string jni = "com/quorvin/mirabelt/AndroidJNI.";
  std::vector<std::string> expect = {
      act + "showMore()",
      act + "hideMore()",
      act + "mainScreenTrue()",
      act + "mainScreenFalse()",
      "com/quorvin/engine/EngineActivity.showInterstitialAd()",
      act + "call_multilang(\"54\")",
      jni + "SaveImageAndroidJNI(\"Image_Save.png\")",
      jni + "availableOnGooglePlay(\"com.quorvin.a:com.quorvin.b\") -> \"1:1\"",
      jni + "RedirectToStore(\"com.quorvin.b\")",
      act + "getInstance()",
  };
  EXPECT_EQ(javaCalls(), expect);
  EXPECT_TRUE(onJvm.named("log").empty());

  // The scripted host knows the same classes, methods and signatures.
  TraceCapture scripted;
  eng::setHostBridge(host.get());
  callEverything();
  EXPECT_EQ(hostCalls(onJvm), hostCalls(scripted));
  EXPECT_EQ(hostCalls(onJvm).size(), expect.size());
}

TEST_F(JvmAppHostTest, CheckGameLiveReturnsJavasAnswer) {
  const std::string ids = "com.quorvin.a:com.quorvin.b:com.quorvin.c";
  struct Case {
    const char* liveFile;  // nullptr: no file
    const char* answer;
  } cases[] = {
      {nullptr, "1:1:1"},
      {R"({"com.quorvin.b": 0, "com.quorvin.c": "7", "com.quorvin.a": true})", "1:0:7"},
      {R"({"com.quorvin.a": false, "com.quorvin.b": 2.5, "other": [1, {"x": null}]})", "0:1:1"},
      {"[0, 0, 0]", "1:1:1"},
      {R"({"com.quorvin.a": 0)", "1:1:1"},
      {"", "1:1:1"},
  };
  for (const Case& c : cases) {
    std::remove(dir.file("data/desktop_host.json").c_str());
    if (c.liveFile) std::ofstream(dir.file("data/desktop_host.json")) << c.liveFile;
    EXPECT_EQ(demoClass::Check_Game_Live(ids), c.answer) << (c.liveFile ? c.liveFile : "no file");
  }
  EXPECT_EQ(demoClass::Check_Game_Live(""), "");
  // An answer the program sets comes ahead of the file, text for text.
  jvm->setAnswer("availableOnGooglePlay", "0:\xC3\xA9:\xF0\x9F\x98\x80");
  EXPECT_EQ(demoClass::Check_Game_Live(ids), "0:\xC3\xA9:\xF0\x9F\x98\x80");
  EXPECT_FALSE(exceptionPending());
}

TEST_F(JvmAppHostTest, CallbacksFromJavaThreadsChangeTheApp) {
  launchOnJvm();
  runFor(2.0);
  eng::Settings& settings = eng::Settings::instance();
  struct Case {
    const char* callback;
    const char* arg;
    bool ownThread;
  } cases[] = {
      {"ScaleMyView", "89", true},          {"isAdColonyAdAvailable", "", true}, {"AdColonyVideoShown", "", false},
      {"isAdColonyAdAvailable", "", false}, {"saveShareCallback", "", true},
  };
  TraceCapture trace;
  for (const Case& c : cases) {
    EXPECT_TRUE(jvm->deliver(c.callback, c.arg, c.ownThread)) << c.callback;
    director().stepFrames(1);
  }
  EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
  EXPECT_TRUE(IsShareDone);
  EXPECT_TRUE(settings.getBool("isAdColonyAdAvailable"));
  std::vector<std::string> logs, boxes;
  for (const auto& e : trace.named("log")) logs.push_back(e["text"]);
  for (const auto& e : trace.named("messagebox"))
    boxes.push_back(e["title"].get<std::string>() + "|" + e["text"].get<std::string>());
  EXPECT_EQ(logs, (std::vector<std::string>{"89 View Scale", "Sharing Done"}));
  EXPECT_EQ(boxes, (std::vector<std::string>{"AdColony ad Available|AdColony ad Available",
                                             "AdColony Video Compelte|AdColony Video Compelte",
                                             "AdColony ad Available|AdColony ad Available"}));
  EXPECT_EQ(trace.named("settings.flush").size(), 3u);
  // The running screen took the squeeze up: it ends at 0.9 of its height.
  EXPECT_FALSE(IsScaleWithAnimation);
  runFor(1.0);
  ScreenLayer* screen = nullptr;
  for (const auto& child : director().getRunningScene()->getChildren())
    if (!screen) screen = dynamic_cast<ScreenLayer*>(child.get());
  ASSERT_TRUE(screen);
  EXPECT_NEAR(screen->getScaleY(), 0.9f, 1e-5);

  // Only the class's native methods are callbacks.
  EXPECT_FALSE(jvm->deliver("RedirectToStore", "x", false));
  EXPECT_FALSE(jvm->deliver("noSuchCallback", "", true));
  EXPECT_FALSE(exceptionPending());
}

TEST_F(JvmAppHostTest, TheHostReportsTheShareDoneFromAThreadOfItsOwn) {
  jvm->setProperty("host.reportDelay", "0.5");
  launchOnJvm();
  runFor(2.0);
  TraceCapture trace;
  demoClass::Open_Share_Sheet();
  EXPECT_FALSE(IsShareDone);
  ASSERT_TRUE(framesUntil([] { return IsShareDone; }));
  ASSERT_EQ(trace.named("log").size(), 1u);
  EXPECT_EQ(trace.named("log")[0]["text"], "Sharing Done");
}

TEST_F(JvmAppHostTest, CallbacksDeliveredByNameReadTheirArgumentThroughTheRuntime) {
  // The by-name delivery of scripted runs, with strings the runtime makes,
  // from this thread and from a new one (which the bridge attaches).
  eng::HostCallbacks& callbacks = eng::HostCallbacks::instance();
  EXPECT_TRUE(callbacks.deliver("ScaleMyView", "41"));
  director().stepFrames(1);
  EXPECT_FLOAT_EQ(ScalePixels, 42.0f);
  EXPECT_TRUE(callbacks.deliverFromNewThread("ScaleMyView", "  63 px"));
  director().stepFrames(1);
  EXPECT_FLOAT_EQ(ScalePixels, 64.0f);
  EXPECT_FALSE(exceptionPending());
}

TEST_F(JvmAppHostTest, AppCallsFromManyThreadsEachGetTheirOwnAnswer) {
  // Each thread is attached to the runtime for its calls and its strings
  // stay its own.
  std::vector<std::thread> threads;
  std::vector<std::string> answers(4);
  jvm->setAnswer("availableOnGooglePlay", "1:0");
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&answers, i] {
      for (int k = 0; k < 25; ++k) {
        answers[i] += demoClass::Check_Game_Live(std::string("a").append(std::to_string(i)).append(":b"));
        answers[i] += ';';
      }
    });
  for (auto& t : threads) t.join();
  std::string expect;
  for (int k = 0; k < 25; ++k) expect += "1:0;";
  for (const std::string& a : answers) EXPECT_EQ(a, expect);
  EXPECT_EQ(javaCalls().size(), 100u);
}

}  // namespace
