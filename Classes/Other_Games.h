#pragma once

#include <string>
#include <vector>

#include "ScreenLayer.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace eng

// The category screen: a grid of the maker's other apps that open their store
// pages, and the way into the play area through a loading overlay. Once per
// launch it asks the host which of the apps are live in the store and keeps
// the answers under "Link_Result_%d".
class Other_Games : public ScreenLayer {
 public:
  static constexpr int kRowCount = 10;

  static eng::Scene* createScene();
  static Other_Games* create();
  bool init() override;
  const char* kind() const override { return "Other_Games"; }

  // The live check: reads the cached results, asks the host once per launch
  // about the rows still pending, and writes all results back.
  void Check_Game_Status();
  // Reads the host's answer to a query of `queried` rows: one field per row,
  // separated by ':'. Each field's leading integer (optional sign) is the row's
  // result; a field without one reads 0. Missing fields and fields beyond
  // `queried` give nothing. Out-of-range numbers saturate.
  static std::vector<int> Parse_Live_Answer(const std::string& answer, size_t queried);

  void Create_Icon();
  void PrefetchPictures();
  void Create_Buttons();
  void Create_Loading();
  void show_More(float dt = 0);

  void Show_Loading();
  void Home_Action();
  void Next_PlayArea_Action();
  void Action_Multi();
  void Multi_Open();
  void NavigateToHome(float dt = 0);
  void NavigateToPlayArea(float dt = 0);
  void All_btn_off();
  void All_btn_On();

  int Own_Category_Index = 1;
  int Link_Result[kRowCount] = {};
  std::vector<std::string> Icon_File_Name;
  std::vector<std::string> Icon_Store_Id;
  std::vector<int> Icon_Link_Result;
  std::vector<std::string> Category_Title;
  int Icon_Count = 0;
  eng::Vec2 Icon_Start_Pos;
  std::vector<eng::Sprite*> Category_Icon;  // index 1 .. Icon_Count; [0] unused
  eng::Layer* Icon_Panel = nullptr;
  eng::Label* Title_Label = nullptr;

  eng::MenuItemImage* Home_Button = nullptr;
  eng::Menu* Home_Menu = nullptr;
  eng::MenuItemImage* Multi_Button = nullptr;
  eng::Menu* Multi_Menu = nullptr;
  eng::MenuItemImage* Next_Button = nullptr;
  eng::Menu* Next_Menu = nullptr;
  eng::Layer* Loading_Layer = nullptr;
  eng::Sprite* Loading_Bg = nullptr;
  eng::Sprite* Loading_Title = nullptr;
  eng::Label* Loading_Label = nullptr;

 protected:
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

 private:
  // The store id of a row; empty when the launch did not fill the table.
  static std::string Store_Id(int row);
  void Leave_Touches_Off();
};
