/*
 * Forwards the app's requests to static methods of the host's Java classes, found through the
 * bridge by class path, method name and signature. Most calls return nothing to the app; the store
 * check hands back a string. The table and profile at the end describe the same methods to a host
 * that imitates them, so a name or signature changed in a call must be changed there too.
 */
#include "demoClass.h"

#include "GameApp.h"
#include "host/host_bridge.h"

namespace {

// JNI descriptors: one String argument, returning nothing or a String. Java methods are looked up
// by name and descriptor together, so both must match the declaration.
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";

// Serves the activity methods that take no arguments; the instance they return is dropped.
void activityCall(const char* method) {
  eng::hostCallStaticObject(eng::hostBridge(), demoClass::kHostActivity, method, demoClass::kReturnsActivity);
}

}  // namespace

void demoClass::ZELPromotion_ShowMoreButton() { activityCall("showMore"); }

void demoClass::ZELPromotion_HideMoreButton() { activityCall("hideMore"); }

// The flag travels in the method name because activityCall() passes no arguments: true calls
// "mainScreenTrue".
void demoClass::ZELPromotion_ShowHomeScreenPopup(bool mainScreen) {
  activityCall(mainScreen ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::HostActivity_getInstance() { activityCall("getInstance"); }

// Goes through the app object, and does nothing while there is none.
void demoClass::ShowFullScreenAd() {
  if (auto* app = GameApp::getInstance()) app->ShowFullScreenAd();
}

// The host method takes a String, so the number is sent as decimal text: 3 becomes "3".
void demoClass::My_LanguageCodeIs(int id) {
  eng::hostCallStaticVoid(eng::hostBridge(), kHostActivity, "call_multilang", kStringToVoid, std::to_string(id));
}

void demoClass::Open_Share_Sheet() {
  eng::hostCallStaticVoid(eng::hostBridge(), kAndroidJNI, "SaveImageAndroidJNI", kStringToVoid, "Image_Save.png");
}

// No answer from the host becomes "", so callers cannot tell it from an empty answer.
std::string demoClass::Check_Game_Live(const std::string& ids) {
  return eng::hostCallStaticString(eng::hostBridge(), kAndroidJNI, "availableOnGooglePlay", kStringToString, ids)
      .value_or("");
}

void demoClass::Redirect_To_Store(const std::string& id) {
  eng::hostCallStaticVoid(eng::hostBridge(), kAndroidJNI, "RedirectToStore", kStringToVoid, id);
}

eng::HostClassTable demoClass::hostClassTable() {
  return {
      {kHostActivity,
       {{"showMore", kReturnsActivity},
        {"hideMore", kReturnsActivity},
        {"mainScreenTrue", kReturnsActivity},
        {"mainScreenFalse", kReturnsActivity},
        {"getInstance", kReturnsActivity},
        {"call_multilang", kStringToVoid}}},
      {kAndroidJNI,
       {{"SaveImageAndroidJNI", kStringToVoid},
        {"availableOnGooglePlay", kStringToString},
        {"RedirectToStore", kStringToVoid}}},
      {kEngineActivity, {{"showInterstitialAd", "()V"}}},
  };
}

// The check, share and store names given here must also stand under kAndroidJNI in the table.
eng::HostAppProfile demoClass::hostProfile() {
  eng::HostAppProfile profile;
  profile.classes = hostClassTable();
  profile.callbackClass = kAndroidJNI;
  profile.liveCheckMethod = "availableOnGooglePlay";
  profile.liveFileName = "desktop_host.json";
  profile.shareMethod = "SaveImageAndroidJNI";
  profile.shareDoneCallback = "saveShareCallback";
  profile.storeMethod = "RedirectToStore";
  profile.storePage = "https://play.google.com/store/apps/details?id=%s";
  profile.keys = {
      {"F5", "ScaleMyView", {"89", "99"}}, {"F6", "isAdColonyAdAvailable", {}}, {"F7", "AdColonyVideoShown", {}}};
  return profile;
}
