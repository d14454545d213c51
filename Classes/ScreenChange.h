#pragma once

// The app's screens, by their classes' names.
enum class AppScreen { MainScreen_Bird, Other_Games, PlayArea_Video };

// Moves on to another screen. The screens go through here, so that none of
// them includes another's header.
class ScreenChange {
 public:
  // With the round fade of one second.
  static void FadeTo(AppScreen screen);
  // At once (the splash and the language choice go to the title screen so).
  static void CutTo(AppScreen screen);
};
