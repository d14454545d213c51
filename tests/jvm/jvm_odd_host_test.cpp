// The app on host classes whose methods are missing or have other signatures
// (tests/jvm/odd_host): each such call is a quiet no-op, and the one method
// that matches is still called.

#include "tests/jvm/jvm_fixture.h"

namespace {

using testing_support::TraceCapture;

class JvmOddHostTest : public testing_support::JvmAppTest {};

TEST_F(JvmOddHostTest, CallsToMissingOrMismatchedMethodsAreQuietNoOps) {
  TraceCapture trace;
  demoClass::ZELPromotion_ShowMoreButton();            // missing
  demoClass::ZELPromotion_HideMoreButton();            // returns nothing
  demoClass::ZELPromotion_ShowHomeScreenPopup(true);   // takes a string
  demoClass::ZELPromotion_ShowHomeScreenPopup(false);  // not static
  demoClass::ShowFullScreenAd();                       // no such class
  demoClass::My_LanguageCodeIs(54);                    // takes an int
  demoClass::Open_Share_Sheet();                       // returns a string
  EXPECT_EQ(demoClass::Check_Game_Live("a:b"), "");    // returns an object
  demoClass::Redirect_To_Store("com.quorvin.b");       // takes two strings
  EXPECT_FALSE(exceptionPending());
  EXPECT_TRUE(javaCalls().empty());
  EXPECT_TRUE(trace.events().empty());

  demoClass::HostActivity_getInstance();
  EXPECT_EQ(javaCalls(), std::vector<std::string>{"com/quorvin/mirabelt/HostActivity.getInstance()"});
  EXPECT_EQ(trace.named("host.call").size(), 1u);
}

TEST_F(JvmOddHostTest, TheAppRunsOnAHostWithoutItsMethods) {
  launchOnJvm();
  TraceCapture trace;
  runFor(3.0);
  EXPECT_EQ(runningSceneName(), "MainScreen_Bird");
  EXPECT_TRUE(trace.named("host.call").empty());
  EXPECT_TRUE(javaCalls().empty());
}

}  // namespace
