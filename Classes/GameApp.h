#pragma once

#include "platform/application.h"

// The application: launch, background and foreground.
class GameApp : public eng::Application {
 public:
  GameApp();
  ~GameApp() override;

  static GameApp* getInstance();

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initGLContextAttrs() override;

  // The device-language table: the device's language code as an id, 13 when
  // unknown.
  int getCurrentLanguageID();
  // Lets the host show a full-screen advertisement.
  void ShowFullScreenAd();
};
