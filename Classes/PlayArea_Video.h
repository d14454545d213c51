#pragma once

#include <string>
#include <vector>

#include "ScreenLayer.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {
class Label;
class Layer;
class Menu;
class MenuItemImage;
class SkeletonNode;
class Sprite;
}  // namespace eng

// The play area: one of fourteen animals at a time on its board, with its
// name spelled below it, a girl and a boy beside it, five buttons (previous,
// next, video, cartoon, real sound), a settings panel behind a gear, a hint
// popup and sharing of the board as a picture.
//
// Nodes are owned by the scene graph; the pointers below are non-owning and
// set once while the screen is built. A skeleton whose files cannot be loaded
// stays null; a picture that cannot be loaded gives an empty node.
class PlayArea_Video : public ScreenLayer {
 public:
  static constexpr int kMaxAnimals = 50;
  static constexpr int kMaxLetters = 20;

  static eng::Scene* createScene();
  static PlayArea_Video* create();
  ~PlayArea_Video() override;
  bool init() override;
  const char* kind() const override { return "PlayArea_Video"; }

  float Saved_ScaleY = 1.0f;
  int Animal_Count = 0;
  bool Name_Tap_Ready = true;
  eng::Sprite* Bg_Sprite = nullptr;
  eng::Sprite* Girl_Stand = nullptr;
  eng::Sprite* Boy_Stand = nullptr;
  eng::Sprite* Name_Board = nullptr;
  eng::Sprite* Animal_Board = nullptr;
  eng::Sprite* Video_Frame = nullptr;
  eng::Sprite* Video_Still = nullptr;
  std::vector<std::string> Skeleton_Names;
  std::vector<float> Skeleton_Scales;
  std::vector<eng::Vec2> Animal_Positions;
  eng::SkeletonNode* Animal_Skeleton[kMaxAnimals] = {};
  eng::SkeletonNode* Animal_Shadow[kMaxAnimals] = {};
  std::vector<std::string> Animal_Names;
  eng::Label* Name_Letter[kMaxLetters][kMaxLetters] = {};
  eng::SkeletonNode* Girl_Skeleton = nullptr;
  eng::SkeletonNode* Girl_Shadow = nullptr;
  eng::SkeletonNode* Boy_Skeleton = nullptr;
  eng::SkeletonNode* Boy_Shadow = nullptr;
  eng::MenuItemImage* Next_Button = nullptr;
  eng::Menu* Next_Menu = nullptr;
  eng::MenuItemImage* Prev_Button = nullptr;
  eng::Menu* Prev_Menu = nullptr;
  eng::MenuItemImage* Video_Button = nullptr;
  eng::Menu* Video_Menu = nullptr;
  eng::MenuItemImage* Cartoon_Button = nullptr;
  eng::Menu* Cartoon_Menu = nullptr;
  eng::MenuItemImage* RealSound_Button = nullptr;
  eng::Menu* RealSound_Menu = nullptr;
  bool Setting_Open = false;
  eng::Sprite* Setting_Gear = nullptr;
  eng::Sprite* Setting_Home = nullptr;
  eng::Sprite* Setting_Voice = nullptr;
  eng::Sprite* Setting_Hint = nullptr;
  eng::Sprite* Setting_Share = nullptr;
  bool Hint_Open = false;
  eng::Layer* Hint_Layer = nullptr;
  eng::Sprite* Hint_Bg = nullptr;
  eng::Sprite* Hint_Panel = nullptr;
  eng::Sprite* Hint_Close = nullptr;
  eng::Sprite* Hint_Cartoon_Icon = nullptr;
  eng::Sprite* Hint_Video_Icon = nullptr;
  eng::Sprite* Hint_Sound_Icon = nullptr;
  eng::Label* Hint_Cartoon_Text = nullptr;
  eng::Label* Hint_Video_Text = nullptr;
  eng::Label* Hint_Sound_Text = nullptr;
  // Every node whose actions a share paused (the buttons lie inside their
  // menus, not on the layer), resumed when the host reports the share done.
  std::vector<eng::RefPtr<eng::Node>> Share_Paused;

  // The catalogue, the animals and the companions.
  void Set_Animation_Name();
  void Create_Animation();
  void Play_idle_Animation(float dt = 0);
  void GirlBoy_Idle_Expression(float dt = 0);
  void Animal_Tap(int index);
  void Girl_Tap();
  void Boy_Tap();

  // The name board and the spelling.
  void Create_Name();
  void Change_Animal_Name();
  void Name_Tap_Effect(float dt = 0);
  void reset_NameTap(float dt = 0);
  void Name_Tap();

  // The five buttons and paging.
  void Create_Buttons();
  void Next_Action();
  void Prev_Action();
  void Enable_All_Button(float dt = 0);
  void Disable_All_Button();

  // Video, cartoon and real sound.
  void Video_Action();
  void Cartoon_Action();
  void Check_Video_Completed(float dt = 0);
  void Real_Sound_Action();
  void reset_Orgnl_Vocal(float dt = 0);

  // The settings panel, the hint popup and sharing.
  void CreateSetting();
  void OpenSetting();
  void CloseSetting();
  void Gear_Tap();
  void Home_Tap();
  void Voice_Tap();
  void Hint_Tap();
  void Share_Tap();
  void Navigate_To_MainScreen();
  void Create_Hint();
  void Show_Hint();
  void Hide_Hint();
  void Hint_Close_Tap();
  void Share(float dt = 0);
  void ChangeLabelSelector(float dt = 0);

  // Runs `fn` once after `delay` seconds under `key`, replacing a pending run.
  void RunOnce(const std::string& key, float delay, void (PlayArea_Video::*fn)(float));

 protected:
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

 private:
  eng::SkeletonNode* CurrentAnimal() const;
  eng::SkeletonNode* CurrentShadow() const;
  // The current animal's name labels: one per letter in English, else one.
  std::vector<eng::Label*> CurrentNameLabels() const;
  void ParkVideoPlayer();
  // Ends a spelling under way or due, on the way out of the screen.
  void Stop_Spelling();
  void Return_To_Cartoon_Buttons();
  void Show_Mode_Buttons(bool video);
  void Press_Mode_Button(eng::MenuItemImage* button, float half);
  void Hide_Video_Frame();
  // Next (forward) or previous: the page turn once its guards have passed.
  void Turn_Page(bool forward);
  void ShowPanelAndButtons(bool show, bool hintItem);
  // The four items slide out to the gear's right (open) or back under it.
  void Slide_Settings(bool open);
  void Companion_Tap(eng::SkeletonNode* figure, eng::SkeletonNode* shadow, const std::vector<std::string>& words,
                     const char* soundFormat);
};
