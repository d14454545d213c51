#pragma once

// The state every screen shares: plain globals, read and written on the main
// thread only (the host's callbacks hand their writes over to it).

#include <string>
#include <vector>

namespace eng {
class VideoPlayer;
}

extern int LanguageID;
extern int music;
extern int effects;
extern float ScalePixels;
extern bool IsScaleWithAnimation;
extern float btn_Scale_Y;
extern bool isIphone5;
extern int I5_Width;
extern float GlobalSizeX;
extern float GlobalSizeY;
extern int WhichView;
extern bool isMainScreen;
extern int Selected_Character;
extern int NextPrevCounter;
extern bool isVideo_On;
extern eng::VideoPlayer* _videoPlayer;
extern bool Share_On;
extern bool IsShareDone;
extern std::vector<std::string> Icon_Link_Tmp;
extern std::vector<std::string> Video_Name;

// Puts every global back to its value at load (tests start each launch afresh).
void ResetGlobals();
