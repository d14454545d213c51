#pragma once

#include "ScreenLayer.h"

namespace eng {
class Menu;
class MenuItemImage;
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace eng

// The animated title screen: desert, sky, a blinking sun, drifting clouds, the
// title of the current language, the parrot and the camel walking in, and the
// music, voice, language and play buttons.
//
// Busy marker: the title, the sun, the parrot and the camel answer a tap only
// while their opacity is exactly 255. A reaction lowers it to 254 (title) or
// 250 (the others) and a fade-in at its end brings it back.
class MainScreen_Bird : public ScreenLayer {
 public:
  static eng::Scene* createScene();
  static MainScreen_Bird* create();
  bool init() override;
  ~MainScreen_Bird() override;
  const char* kind() const override { return "MainScreen_Bird"; }

  // Ambient and character animations.
  void sun_EyeBlink_Anim(float dt = 0);
  void Bird_Idle_Expression(float dt = 0);
  void bird_Tap_Anim();
  void camel_Random_Anim(float dt = 0);
  void camel_Tap_Anim();

  // Buttons and navigation.
  void Create_Buttons();
  void Action_Sound_BG();
  void Action_Sound_Vocal();
  void Action_Multi();
  void Multi_Open();
  void Action_Play();
  void Navigate();
  void All_btn_off();
  void All_btn_On();

  // Run once after creation.
  void FirstTime_Title(float dt = 0);
  void Start_BG(float dt = 0);
  void Show_CustomPopup(float dt = 0);
  void Show_More(float dt = 0);

  // Most entries an idle expression run leaves waiting on a figure's
  // expression track; a run that finds more queued skips its turn.
  static constexpr int kMaxQueuedExpressions = 8;

  // Nodes; the scene graph owns them. Set once by the build (nullptr where a
  // file could not be loaded).
  eng::Sprite* Bg_Sprite = nullptr;
  eng::ParticleSystem* Sky_Particle = nullptr;
  eng::Sprite* Cloud_Sprite[6] = {};  // 1 to 5
  eng::Sprite* Sun_Sprite = nullptr;
  eng::Sprite* Sound_Shadow = nullptr;
  eng::MenuItemImage* Sound_Button = nullptr;
  eng::Menu* Sound_Menu = nullptr;
  eng::MenuItemImage* Multi_Button = nullptr;
  eng::Menu* Multi_Menu = nullptr;
  eng::MenuItemImage* Voice_Button = nullptr;
  eng::Menu* Voice_Menu = nullptr;
  eng::Sprite* Play_Shadow = nullptr;
  eng::MenuItemImage* Play_Button = nullptr;
  eng::Menu* Play_Menu = nullptr;
  eng::Sprite* Title_Sprite = nullptr;
  eng::SkeletonNode* Parrot_Skeleton = nullptr;
  eng::SkeletonNode* Parrot_Shadow = nullptr;
  eng::SkeletonNode* Camel_Skeleton = nullptr;
  eng::SkeletonNode* Camel_Shadow = nullptr;

 protected:
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

 private:
  void Create_Scenery();
  void Create_Title();
  void Create_Characters();
  void Title_Reaction();
  void Sun_Reaction();
  // Opacity 250 for 2 s, then a 0.1 s fade back to 255.
  static void Hold_Busy(eng::Node* figure);
};
