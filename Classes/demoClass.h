#pragma once

#include <string>

#include "host/host_backends.h"

// The app's calls into the host application. Each looks its host method up
// and does nothing (returning "") when the host lacks it.
class demoClass {
 public:
  // Host class paths: the host's activity, its service class for the app and
  // the engine's activity base class that the host's activity extends.
  static constexpr const char* kHostActivity = "com/quorvin/mirabelt/HostActivity";
  static constexpr const char* kAndroidJNI = "com/quorvin/mirabelt/AndroidJNI";
  static constexpr const char* kEngineActivity = "com/quorvin/engine/EngineActivity";
  // Signature of the activity's no-argument methods that return the instance.
  static constexpr const char* kReturnsActivity = "()Lcom/quorvin/mirabelt/HostActivity;";

  static void ZELPromotion_ShowMoreButton();
  static void ZELPromotion_HideMoreButton();
  static void ZELPromotion_ShowHomeScreenPopup(bool mainScreen);
  static void ShowFullScreenAd();
  static void My_LanguageCodeIs(int id);
  static void Open_Share_Sheet();
  static std::string Check_Game_Live(const std::string& ids);
  static void Redirect_To_Store(const std::string& id);
  // The back key's call on the main screen (result ignored).
  static void HostActivity_getInstance();
  // Empty on this platform.
  static void LoadZELPromotion() {}
  static void Initialize_AdmobBanner() {}

  // The host classes and methods the app calls, for a scripted host.
  static eng::HostClassTable hostClassTable();
  // What the host backends stand in for: the classes above, the callbacks'
  // class, the host services by method name, and a window run's keys for the
  // host's callbacks (F5 squeezes the screen to 90 % and back).
  static eng::HostAppProfile hostProfile();
};
