/*
 * Defines the shared globals and can put them back to the same starting values. The values stand
 * twice, once at the definition and once in ResetGlobals(), so a new or changed global needs both
 * places edited.
 */
#include "Globals.h"

int LanguageID = 10;
int music = 1;
int effects = 1;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;
float btn_Scale_Y = 1.0f;
bool isIphone5 = false;
int I5_Width = 0;
float GlobalSizeX = 0;
float GlobalSizeY = 0;
int WhichView = 0;
bool isMainScreen = false;
int Selected_Character = 0;
int NextPrevCounter = 0;
bool isVideo_On = false;
// Not owned here: resetting forgets the pointer and does not delete the player.
eng::VideoPlayer* _videoPlayer = nullptr;
bool Share_On = false;
bool IsShareDone = false;
std::vector<std::string> Icon_Link_Tmp;
std::vector<std::string> Video_Name;

void ResetGlobals() {
  LanguageID = 10;
  music = 1;
  effects = 1;
  ScalePixels = 100.0f;
  IsScaleWithAnimation = false;
  btn_Scale_Y = 1.0f;
  isIphone5 = false;
  I5_Width = 0;
  GlobalSizeX = GlobalSizeY = 0;
  WhichView = 0;
  isMainScreen = false;
  Selected_Character = 0;
  NextPrevCounter = 0;
  isVideo_On = false;
  _videoPlayer = nullptr;
  Share_On = false;
  IsShareDone = false;
  Icon_Link_Tmp.clear();
  Video_Name.clear();
}
