// The host facility: lookups and calls through the scripted and the "no host"
// bridges, reference bookkeeping, and native callbacks delivered from the
// main thread and from a thread of the host's own.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "base/main_queue.h"
#include "host/host_bridge.h"
#include "host/host_callbacks.h"
#include "host/none/no_host_bridge.h"
#include "host/scripted/scripted_host_bridge.h"
#include "tests/support/test_support.h"

namespace eng {
namespace {

using testing_support::TraceCapture;

const char* const kActivity = "org/example/app/HostActivity";
const char* const kService = "org/example/app/AndroidJNI";
const char* const kVoidString = "(Ljava/lang/String;)V";
const char* const kStringString = "(Ljava/lang/String;)Ljava/lang/String;";
const char* const kInstance = "()Lorg/example/app/HostActivity;";

// The two classes share no method, so a listed method asked for on the other class is a miss of
// its own kind. Other tests rely on "hideMore", "nope" and the class "Missing" staying out of this
// table.
HostClassTable appClasses() {
  return {
      {kActivity, {{"showMore", kInstance}, {"call_multilang", kVoidString}}},
      {kService,
       {{"availableOnGooglePlay", kStringString},
        {"RedirectToStore", kVoidString},
        {"join", "(Ljava/lang/String;Ljava/lang/String;)V"}}},
  };
}

// Counts captured log events whose text contains the given string. An event counts once however
// often the string occurs in it, and matching is by substring, so a short text can also match
// longer names.
int logsMentioning(const TraceCapture& trace, const std::string& text) {
  int n = 0;
  for (const auto& e : trace.named("log"))
    if (e["text"].get<std::string>().find(text) != std::string::npos) ++n;
  return n;
}

// Keeps expected log lines off stderr while a test runs. The trace still receives them as "log"
// events, which the tests count. The switch outlives the test, so it is turned back on afterwards.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { setLogToStderr(false); }
  void TearDown() override { setLogToStderr(true); }
};

// Runs one table through both bridges: the scripted one must agree with the row, while the bridge
// without a host must miss even the rows marked found.
TEST_F(HostTest, LookupsFindOnlyListedClassMethodAndSignature) {
  struct Case {
    const char* classPath;
    const char* method;
    const char* signature;
    bool found;
  };
  const std::vector<Case> cases = {
      {kActivity, "showMore", kInstance, true},
      {kService, "availableOnGooglePlay", kStringString, true},
      {kActivity, "showMore", "()V", false},               // another signature
      {kActivity, "hideMore", kInstance, false},           // not listed
      {kActivity, "RedirectToStore", kVoidString, false},  // listed on the other class
      {"org/example/app/Missing", "showMore", kInstance, false},
      {"", "", "", false},
  };
  ScriptedHostBridge scripted(appClasses());
  NoHostBridge none;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
    HostMethodInfo info;
    // A wrong result ends the test here, because the checks below read the lookup's output only
    // for rows that expect a hit.
    ASSERT_EQ(scripted.getStaticMethodInfo(info, c.classPath, c.method, c.signature), c.found);
    if (c.found) {
      EXPECT_EQ(info.classPath, c.classPath);
      EXPECT_EQ(info.method, c.method);
      EXPECT_EQ(info.signature, c.signature);
      EXPECT_TRUE(info.classRef);
      EXPECT_EQ(scripted.liveRefs(), 1u) << "a found method comes with a class reference";
      // The caller owns the class reference that a hit returns. Releasing it here lets the zero
      // check below hold for hits and misses alike, and keeps the count of 1 valid for the next
      // hit.
      scripted.deleteLocalRef(info.classRef);
    }
    EXPECT_EQ(scripted.liveRefs(), 0u);
    // After a hit, info still holds the scripted bridge's strings and a released reference, so
    // only the return value means anything here.
    EXPECT_FALSE(none.getStaticMethodInfo(info, c.classPath, c.method, c.signature));
  }
  EXPECT_EQ(scripted.badRefUses(), 0u);
  EXPECT_TRUE(scripted.calls().empty());
}

// Makes five calls that reach the host and two whose lookup fails, then compares the trace with
// the five. Anything a helper failed to release would show in the final reference count.
TEST_F(HostTest, CallsAreTracedAndAnsweredAndLeaveNoReferenceBehind) {
  ScriptedHostBridge host(appClasses());
  TraceCapture trace;

  EXPECT_TRUE(hostCallStaticVoid(host, kActivity, "call_multilang", kVoidString, std::to_string(54)));
  EXPECT_TRUE(hostCallStaticObject(host, kActivity, "showMore", kInstance));
  // A method that is found but has no answer gives an empty string, whereas a failed lookup gives
  // nullopt. Callers can tell the two apart, so the helper must not merge them.
  EXPECT_EQ(hostCallStaticString(host, kService, "availableOnGooglePlay", kStringString, "a.b:c.d"), std::string())
      << "no answer set yet";
  host.setAnswer("availableOnGooglePlay", "a.b:1 c.d:0");
  EXPECT_EQ(hostCallStaticString(host, kService, "availableOnGooglePlay", kStringString, "a.b:c.d"), "a.b:1 c.d:0");
  // Two arguments appear in the trace as one text joined by a comma, here "x,y z".
  EXPECT_TRUE(hostCallStaticVoid(host, kService, "join", "(Ljava/lang/String;Ljava/lang/String;)V", "x", "y z"));
  // Failed lookups call nothing and say so to the caller.
  EXPECT_FALSE(hostCallStaticVoid(host, kActivity, "hideMore", kInstance));
  EXPECT_EQ(hostCallStaticString(host, "org/example/app/Missing", "availableOnGooglePlay", kStringString, "q"),
            std::nullopt);

  std::vector<nlohmann::json> seen;
  for (auto e : trace.named("host.call")) {
    // The expected rows have no "t" field and whole objects are compared, so it is taken off
    // first. The loop variable is a copy, which leaves the captured trace as it was.
    e.erase("t");
    seen.push_back(e);
  }
  const std::vector<nlohmann::json> expected = {
      {{"ev", "host.call"}, {"class", kActivity}, {"method", "call_multilang"}, {"sig", kVoidString}, {"arg", "54"}},
      {{"ev", "host.call"}, {"class", kActivity}, {"method", "showMore"}, {"sig", kInstance}, {"arg", ""}},
      {{"ev", "host.call"},
       {"class", kService},
       {"method", "availableOnGooglePlay"},
       {"sig", kStringString},
       {"arg", "a.b:c.d"}},
      {{"ev", "host.call"},
       {"class", kService},
       {"method", "availableOnGooglePlay"},
       {"sig", kStringString},
       {"arg", "a.b:c.d"}},
      {{"ev", "host.call"},
       {"class", kService},
       {"method", "join"},
       {"sig", "(Ljava/lang/String;Ljava/lang/String;)V"},
       {"arg", "x,y z"}},
  };
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(host.calls().size(), 5u);
  // The traced text "x,y z" would look the same for a single argument of that spelling, so the
  // recorded call is checked for two separate strings.
  EXPECT_EQ(host.calls()[4].args, (std::vector<std::string>{"x", "y z"}));
  EXPECT_EQ(host.liveRefs(), 0u);
  EXPECT_EQ(host.badRefUses(), 0u);
  EXPECT_EQ(trace.named("log").size(), 0u) << "a miss on the scripted host is the caller's business";
}

// The release order a real host runtime expects: argument strings, then the
// class, and the returned string once it has been read.
TEST_F(HostTest, HelpersReleaseArgumentsThenClassThenResult) {
  // Passes each overridden operation on to the scripted bridge and notes the order of calls, reads
  // and releases. Handles are bare numbers, so names maps each one to a label when it is created,
  // and later log entries use that label.
  struct OrderedHost : ScriptedHostBridge {
    using ScriptedHostBridge::ScriptedHostBridge;
    std::vector<std::string> log;
    HostString newStringUTF(const char* text) override {
      HostString s = ScriptedHostBridge::newStringUTF(text);
      names[s.value] = std::string("string ") + text;
      return s;
    }
    bool getStaticMethodInfo(HostMethodInfo& out, const char* c, const char* m, const char* s) override {
      bool found = ScriptedHostBridge::getStaticMethodInfo(out, c, m, s);
      // Only a hit has a class reference to label. Labelling after a miss would attach "class" to
      // whatever value the output held.
      if (found) names[out.classRef.value] = "class";
      return found;
    }
    HostString callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override {
      HostString result = ScriptedHostBridge::callStaticObjectMethod(info, args);
      names[result.value] = "result";
      log.push_back("call");
      return result;
    }
    std::string getStringUTF(HostString text) override {
      log.push_back("read " + names[text.value]);
      return ScriptedHostBridge::getStringUTF(text);
    }
    void deleteLocalRef(HostRef ref) override {
      // The entry is written before the release is passed on. A handle that was never labelled
      // gets an empty name from the map, so an unexpected release shows up as "release " and fails
      // the comparison.
      log.push_back("release " + names[ref.value]);
      ScriptedHostBridge::deleteLocalRef(ref);
    }
    std::map<std::uintptr_t, std::string> names;
  };
  OrderedHost host(appClasses());
  host.setAnswer("availableOnGooglePlay", "yes");
  EXPECT_EQ(hostCallStaticString(host, kService, "availableOnGooglePlay", kStringString, "ids"), "yes");
  // Creating the argument and looking up the class only add labels, so the log starts at the call.
  // The result is read after the argument and class are gone, so it must not depend on either.
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"call", "release string ids", "release class", "read result", "release result"}));
  EXPECT_EQ(host.liveRefs(), 0u);
}

// Five misuses are expected: a second release, a read after release, a call with a failed lookup,
// a class read as a string, and a call with a released class. Each is counted and logged once, and
// none ends in a recorded call.
TEST_F(HostTest, ScriptedHostCountsMisuseOfReferences) {
  ScriptedHostBridge host(appClasses());
  TraceCapture trace;
  HostString s = host.newStringUTF("once");
  host.deleteLocalRef(s);
  host.deleteLocalRef(s);               // twice
  EXPECT_EQ(host.getStringUTF(s), "");  // read after release
  HostMethodInfo missing;
  // The miss itself is not misuse. Only the call that goes on to use its empty result adds to the
  // count.
  EXPECT_FALSE(host.getStaticMethodInfo(missing, kActivity, "nope", "()V"));
  host.callStaticVoidMethod(missing, {});  // the caller ignored the failed lookup
  HostMethodInfo info;
  ASSERT_TRUE(host.getStaticMethodInfo(info, kActivity, "call_multilang", kVoidString));
  EXPECT_EQ(host.getStringUTF(info.classRef), "");  // a class is no string
  host.deleteLocalRef(info.classRef);
  // The info still has valid class, method and signature strings. The stale class reference alone
  // must be enough to reject the call.
  host.callStaticVoidMethod(info, {});  // the class was released before the call
  host.deleteLocalRef({});              // an empty handle is no misuse

  EXPECT_EQ(host.badRefUses(), 5u);
  EXPECT_EQ(trace.named("log").size(), 5u);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(host.liveRefs(), 0u);
}

// Three rounds of two methods make six calls but only two log lines, so the bridge has to remember
// which methods it has already reported.
TEST_F(HostTest, WithoutAHostEveryCallIsANoOpLoggedOncePerMethod) {
  NoHostBridge none;
  TraceCapture trace;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hostCallStaticString(none, kService, "availableOnGooglePlay", kStringString, "ids"), std::nullopt);
    EXPECT_FALSE(hostCallStaticVoid(none, kActivity, "call_multilang", kVoidString, "10"));
  }
  EXPECT_EQ(trace.named("log").size(), 2u);
  EXPECT_EQ(logsMentioning(trace, std::string(kService) + ".availableOnGooglePlay"), 1);
  EXPECT_EQ(logsMentioning(trace, std::string(kActivity) + ".call_multilang"), 1);
  EXPECT_TRUE(trace.named("host.call").empty());

  // Built with false, the bridge fails in the same way but logs nothing. The same trace is still
  // capturing, so its count stays at 2.
  NoHostBridge quiet(false);
  EXPECT_FALSE(hostCallStaticObject(quiet, kActivity, "showMore", kInstance));
  EXPECT_EQ(trace.named("log").size(), 2u);
}

TEST_F(HostTest, TheProgramsBridgeIsTheStandInUntilOneIsInstalled) {
  // The bridge is a process-wide setting, so the test first clears whatever was installed before
  // it.
  setHostBridge(nullptr);
  EXPECT_FALSE(hostCallStaticObject(hostBridge(), kActivity, "showMore", kInstance));
  ScriptedHostBridge host(appClasses());
  setHostBridge(&host);
  EXPECT_TRUE(hostCallStaticObject(hostBridge(), kActivity, "showMore", kInstance));
  // The installed pointer refers to a local object, so it is withdrawn before that object goes out
  // of scope.
  setHostBridge(nullptr);
  EXPECT_EQ(host.calls().size(), 1u);
}

// The callback registry and the main queue are shared by the whole process, while the registered
// lambdas capture locals of a test. Callbacks therefore have to be removed when the test ends.
class HostCallbacksTest : public HostTest {
 protected:
  void TearDown() override {
    // The list covers the names registered by every test of this fixture, so a new name has to be
    // added here. No test registers them all, which means removing an absent name must be
    // harmless.
    for (const char* name : {"ScaleMyView", "saveShareCallback", "first", "second"}) callbacks().remove(name);
    MainQueue::instance().drain();
    HostTest::TearDown();
  }
  static HostCallbacks& callbacks() { return HostCallbacks::instance(); }
};

// Delivers three times, once on this thread and twice from fresh ones. The callback runs at once
// on the delivering thread, but the work it posts waits for the main queue.
TEST_F(HostCallbacksTest, DeliversOnTheCallingThreadOrAFreshOne) {
  const std::thread::id mainThread = std::this_thread::get_id();
  // What a callback may touch from the host's thread: atomics, and work handed
  // to the main queue.
  std::atomic<bool> ranOnMain{false};
  std::atomic<int> calls{0};
  std::vector<std::string> argsOnMain;  // main thread only
  callbacks().add("ScaleMyView", [&](const std::string& arg) {
    ++calls;
    ranOnMain = std::this_thread::get_id() == mainThread;
    // The argument is copied into the posted work because that work runs after the callback has
    // returned. The vector can be captured by reference, since only the draining thread touches
    // it.
    MainQueue::instance().post([&argsOnMain, arg] { argsOnMain.push_back(arg); });
  });

  EXPECT_TRUE(callbacks().deliver("ScaleMyView", "89"));
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(callbacks().deliverFromNewThread("ScaleMyView", "99"));
  EXPECT_EQ(calls, 2) << "the host thread has finished when delivery returns";
  EXPECT_FALSE(ranOnMain);
  EXPECT_TRUE(callbacks().deliverFromNewThread("ScaleMyView"));

  // All three deliveries have run, yet their posted work is still queued. The drain then runs it
  // in posting order, and the delivery without an argument arrives as an empty string.
  EXPECT_TRUE(argsOnMain.empty());
  MainQueue::instance().drain();
  EXPECT_EQ(argsOnMain, (std::vector<std::string>{"89", "99", ""}));
}

TEST_F(HostCallbacksTest, UnknownNamesFailWithALogLine) {
  TraceCapture trace;
  callbacks().add("saveShareCallback", [](const std::string&) {});
  // One letter short of the registered name, so this passes only if names are matched exactly.
  EXPECT_FALSE(callbacks().deliver("saveShareCalback"));
  EXPECT_FALSE(callbacks().deliverFromNewThread("AdColonyVideoShown"));
  EXPECT_TRUE(callbacks().deliver("saveShareCallback"));
  // One line for each failed delivery. The successful one in between adds none.
  EXPECT_EQ(trace.named("log").size(), 2u);
  EXPECT_EQ(logsMentioning(trace, "saveShareCalback"), 1);
  EXPECT_EQ(logsMentioning(trace, "AdColonyVideoShown"), 1);
  callbacks().remove("saveShareCallback");
  EXPECT_FALSE(callbacks().has("saveShareCallback"));
}

// The first delivery appends "first x", replaces its own entry and delivers "second x" from inside
// the callback. The next delivery of the same name must then reach the replacement.
TEST_F(HostCallbacksTest, ACallbackMayRegisterAndDeliverOthers) {
  std::vector<std::string> order;
  callbacks().add("second", [&](const std::string& arg) { order.push_back("second " + arg); });
  // This runs on another thread and appends to a plain vector. That works because delivery returns
  // only after the thread has finished, so the two threads never touch the vector at once.
  callbacks().add("first", [&](const std::string& arg) {
    order.push_back("first " + arg);
    // The callback changes the registry while it is itself being delivered. Delivery must
    // therefore not hold a non-recursive lock during the call, and the running function must
    // survive the replacement of its entry.
    callbacks().add("first", [&](const std::string&) { order.push_back("replaced"); });
    callbacks().deliver("second", arg);
  });
  EXPECT_TRUE(callbacks().deliverFromNewThread("first", "x"));
  EXPECT_TRUE(callbacks().deliver("first"));
  EXPECT_EQ(order, (std::vector<std::string>{"first x", "second x", "replaced"}));
}

}  // namespace
}  // namespace eng
