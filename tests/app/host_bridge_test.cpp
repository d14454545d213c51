/*
 * Checks both directions of the link between the game and its host. Outgoing demoClass calls are
 * recorded by the scripted host and compared by class, method, signature and arguments. Incoming
 * callbacks go through HostCallbacks::deliver(), which queues them for the main thread, so a test
 * must step a frame before it looks at globals, settings or the trace. Most tests need no launch,
 * since the fixture's set-up already installs the host and registers the natives.
 */
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "host/none/no_host_bridge.h"
#include "tests/app/app_fixture.h"

namespace {

using testing_support::TraceCapture;

class HostBridgeTest : public testing_support::AppTest {
 protected:
  // Flattens each recorded call to "class.method signature 'arg'", so one comparison covers the
  // target, the signature, the arguments and the order.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& c : host->calls()) {
      std::string line = c.classPath + "." + c.method + " " + c.signature;
      for (const auto& a : c.args) line += " '" + a + "'";
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(HostBridgeTest, EachCallReachesItsHostMethodWithItsArgument) {
  const std::string act = "com/quorvin/mirabelt/HostActivity.";
  const std::string jni = "com/quorvin/mirabelt/AndroidJNI.";
  const std::string inst = "()Lcom/quorvin/mirabelt/HostActivity;";
  host->setAnswer("availableOnGooglePlay", "1:0:1");
  demoClass::ZELPromotion_ShowMoreButton();
  demoClass::ZELPromotion_HideMoreButton();
  demoClass::ZELPromotion_ShowHomeScreenPopup(true);
  demoClass::ZELPromotion_ShowHomeScreenPopup(false);
  demoClass::ShowFullScreenAd();
  demoClass::My_LanguageCodeIs(54);
  demoClass::Open_Share_Sheet();
  EXPECT_EQ(demoClass::Check_Game_Live("com.quorvin.a:com.quorvin.b"), "1:0:1");
  demoClass::Redirect_To_Store("com.quorvin.b");
  demoClass::HostActivity_getInstance();
  // Numbers travel as text, so 54 arrives as '54'. The flag of ShowHomeScreenPopup is not passed
  // on but picks one of two host methods. The interstitial call goes to a different class from the
  // rest.
  std::vector<std::string> expect = {
      act + "showMore " + inst,
      act + "hideMore " + inst,
      act + "mainScreenTrue " + inst,
      act + "mainScreenFalse " + inst,
      "com/quorvin/engine/EngineActivity.showInterstitialAd ()V",
      act + "call_multilang (Ljava/lang/String;)V '54'",
      jni + "SaveImageAndroidJNI (Ljava/lang/String;)V 'Image_Save.png'",
      jni + "availableOnGooglePlay (Ljava/lang/String;)Ljava/lang/String; 'com.quorvin.a:com.quorvin.b'",
      jni + "RedirectToStore (Ljava/lang/String;)V 'com.quorvin.b'",
      act + "getInstance " + inst,
  };
  EXPECT_EQ(calls(), expect);
  // Zero live references means that what the calls obtained was released again.
  EXPECT_EQ(host->liveRefs(), 0u);
  EXPECT_EQ(host->badRefUses(), 0u);
}

TEST_F(HostBridgeTest, WithoutAHostEveryCallReturnsAtOnceAndQuietly) {
  eng::NoHostBridge none(false);
  eng::setHostBridge(&none);
  TraceCapture trace;
  demoClass::ZELPromotion_ShowMoreButton();
  demoClass::My_LanguageCodeIs(13);
  demoClass::ShowFullScreenAd();
  EXPECT_EQ(demoClass::Check_Game_Live("x"), "");
  EXPECT_TRUE(trace.events().empty());
  // The bridge is installed by plain pointer and none is a local, so the scripted host has to be
  // put back before the test body ends and none is destroyed.
  eng::setHostBridge(host.get());
}

// Leading spaces and a sign are accepted, reading stops at the first other character, and text
// with no number gives 0. Values too large for an int clamp to its limits.
TEST_F(HostBridgeTest, ScaleMyViewReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    int n;
  } cases[] = {{"89", 89},
               {"99", 99},
               {"abc", 0},
               {"", 0},
               {"  42px", 42},
               {"-5", -5},
               {"+7", 7},
               {"12.9", 12},
               {"2147483647", INT_MAX},
               {"99999999999999999999", INT_MAX},
               {"-99999999999", INT_MIN}};
  for (const Case& c : cases) {
    EXPECT_EQ(LeadingInt(c.text), c.n) << c.text;
  }
  TraceCapture trace;
  eng::HostCallbacks::instance().deliver("ScaleMyView", "89");
  EXPECT_FALSE(IsScaleWithAnimation);  // handed to the main thread's next frame
  director().stepFrames(1);
  EXPECT_TRUE(IsScaleWithAnimation);
  // The scale is the number received plus one, so "89" gives 90.
  EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
  ASSERT_EQ(trace.named("log").size(), 1u);
  EXPECT_EQ(trace.named("log")[0]["text"], "89 View Scale");
  EXPECT_EQ(host->liveRefs(), 0u);
}

// The range is checked on the parsed number, so "  42px" is accepted as 42 and gives 43, while
// "abc" and the empty string parse to 0 and are refused.
TEST_F(HostBridgeTest, ScaleMyViewTakesOnlyAPercentageFrom1To100) {
  struct Case {
    const char* text;
    float scalePixels;  // 0: the view keeps its scale
  } cases[] = {{"1", 2},
               {"100", 101},
               {"  42px", 43},
               {"89", 90},
               {"abc", 0},
               {"", 0},
               {"0", 0},
               {"-5xyz", 0},
               {"101", 0},
               {"-100001", 0},
               {"-10000001", 0},
               {"2147483647", 0},
               {"99999999999999999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // None of the accepted texts gives 77, so finding it afterwards shows that the scale was left
    // alone.
    ScalePixels = 77.0f;
    IsScaleWithAnimation = false;
    TraceCapture trace;
    eng::HostCallbacks::instance().deliver("ScaleMyView", c.text);
    director().stepFrames(1);
    EXPECT_FLOAT_EQ(ScalePixels, c.scalePixels ? c.scalePixels : 77.0f);
    EXPECT_EQ(IsScaleWithAnimation, c.scalePixels != 0);
    // A refused text is logged too, with one line that lacks "View Scale".
    ASSERT_EQ(trace.named("log").size(), 1u);
    const std::string line = trace.named("log")[0]["text"];
    EXPECT_EQ(line.find("View Scale") != std::string::npos, c.scalePixels != 0) << line;
  }
}

TEST_F(HostBridgeTest, AdvertisingAndShareCallbacksShowTellAndStore) {
  TraceCapture trace;
  eng::HostCallbacks& cb = eng::HostCallbacks::instance();
  cb.deliver("isAdColonyAdAvailable");
  director().stepFrames(1);
  EXPECT_TRUE(eng::Settings::instance().getBool("isAdColonyAdAvailable"));
  // This callback clears the flag that the previous one set. Each of the two shows a box and
  // flushes the settings, hence the counts of two below.
  cb.deliver("AdColonyVideoShown");
  director().stepFrames(1);
  EXPECT_FALSE(eng::Settings::instance().getBool("isAdColonyAdAvailable"));
  auto boxes = trace.named("messagebox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"], "AdColony ad Available");
  EXPECT_EQ(boxes[0]["text"], "AdColony ad Available");
  EXPECT_EQ(boxes[1]["title"], "AdColony Video Compelte");
  EXPECT_EQ(trace.named("settings.flush").size(), 2u);
  cb.deliver("saveShareCallback");
  director().stepFrames(1);
  EXPECT_TRUE(IsShareDone);
  EXPECT_EQ(trace.named("log").back()["text"], "Sharing Done");
  // The settings file holds the last value.
  eng::Settings reread;
  // A second store reads the same file, so the check covers what was written to disk and not just
  // the values in memory.
  reread.open(dir.file("data/settings.json"));
  // getBool() alone could not tell a stored false from a missing key.
  EXPECT_TRUE(reread.has("isAdColonyAdAvailable"));
  EXPECT_FALSE(reread.getBool("isAdColonyAdAvailable"));
}

TEST_F(HostBridgeTest, CallbacksFromHostThreadsTouchTheSharedStateOnlyOnTheMainThread) {
  // Host threads deliver while the main thread runs frames that read the
  // globals every frame (ThreadSanitizer checks the hand-over).
  launch();
  std::vector<std::thread> hosts;
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    hosts.emplace_back([i] {
      for (int k = 0; k < 50; ++k) {
        // The four threads send 80 to 83, which become scales of 81 to 84. Which one ends up last
        // depends on scheduling, so the final check takes the whole range.
        eng::HostCallbacks::instance().deliver("ScaleMyView", std::to_string(80 + i));
        eng::HostCallbacks::instance().deliver("saveShareCallback");
        eng::HostCallbacks::instance().deliver(k % 2 ? "isAdColonyAdAvailable" : "AdColonyVideoShown");
      }
    });
  }
  for (int f = 0; f < 120; ++f) director().stepFrames(1);
  // Joining first means nothing more can be queued, and the frames after it run whatever is still
  // waiting.
  for (auto& t : hosts) t.join();
  director().stepFrames(2);
  EXPECT_TRUE(IsShareDone);
  EXPECT_GE(ScalePixels, 81.0f);
  EXPECT_LE(ScalePixels, 84.0f);
  EXPECT_EQ(host->liveRefs(), 0u);
}

}  // namespace
