/*
 * Shows a grid of icons for the sibling apps, each leading to its store entry or to a "Coming
 * Soon" message. While the screen builds itself, the result of each row is read from the settings,
 * sometimes refreshed by a live query, and copied into lists that leave out the app's own row.
 * Icons sit in slots counted from 1, while those lists count from 0. The home and next buttons
 * switch touches off for good and change the scene after a short delay, so that a second tap
 * cannot start another change.
 */
#include "Other_Games.h"

#include <string>
#include <string_view>

#include "AndroidJNI.h"
#include "DesignScale.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "MultiLanguage.h"
#include "ScreenChange.h"
#include "ScreenControls.h"
#include "audio/audio.h"
#include "base/log.h"
#include "core/actions/action.h"
#include "core/director/director.h"
#include "core/scene/menu.h"
#include "core/scene/sprite.h"
#include "demoClass.h"
#include "platform/device.h"
#include "render/texture.h"
#include "settings/settings.h"
#include "text/label.h"
#include "transition/TransitionRoundFade.h"

namespace {

// Row labels by row index; row 1 is this app and is never shown.
const char* const kCategoryTitles[Other_Games::kRowCount] = {
    "FARM", "DESERT", "SEA", "BIRDS", "INSECTS", "JUNGLE", "FRUITS", "VEHICLES", "DINOSAURS", "PETS",
};

constexpr int kIconZOrder = 5;
constexpr int kCaptionZOrder = 10;
constexpr int kTitleZOrder = 10;
constexpr int kLoadingZOrder = 100000;
constexpr float kIconStep = 190;
constexpr int kIconColumns = 4;
const eng::Color4B kCaptionGreen{37, 99, 0, 255};
const eng::Color4B kWhite{255, 255, 255, 255};

// Settings key under which a row's result is kept between visits.
std::string linkResultKey(int row) { return "Link_Result_" + std::to_string(row); }

// A picture at the middle of the design, at the design scale; nullptr when it
// cannot be loaded.
eng::Sprite* centredPicture(eng::Node* parent, const char* file, int zOrder) {
  eng::Sprite* sprite = eng::Sprite::create(file);
  if (!sprite) return nullptr;
  sprite->setScale(DesignScaleX(), DesignScaleY());
  sprite->setPosition(512 * DesignScaleX(), 384 * DesignScaleY());
  parent->addChild(sprite, zOrder);
  return sprite;
}

}  // namespace

eng::Scene* Other_Games::createScene() { return CreateScreenScene<Other_Games>(); }

Other_Games* Other_Games::create() { return CreateScreen<Other_Games>(); }

bool Other_Games::init() {
  if (!ScreenLayer::init()) return false;

  if (GoogleAnalytics* analytics = GoogleAnalytics::create()) {
    addChild(analytics);
    analytics->call_google_analytics("MRBT : OtherGamesScreen");
  }
  isVideo_On = false;
  WhichView = 2;
  demoClass::ZELPromotion_ShowHomeScreenPopup(false);
  isMainScreen = false;
  // Has to be set before PrefetchPictures and Create_Icon, which both leave this row out.
  Own_Category_Index = 1;

  eng::Audio& audio = eng::Audio::instance();
  audio.stopAllEffects();
  // The cache is emptied before the prefetch; the other way round, the pictures just requested
  // could be thrown away again.
  eng::TextureCache::instance().removeAll();
  PrefetchPictures();
  audio.stopMusic();
  audio.playMusic("LEVEL SCREEN.mp3", true);
  eng::logLine("Calling...1");
  // With music at 0 the track still starts, but silently.
  if (music == 0) audio.setMusicVolume(0);

  scheduleOnce([this](float dt) { show_More(dt); }, 1.0f, "show_More");
  eng::logLine("Calling...1.0");
  eng::logLine("Calling...1.1");

  // Must run before Create_Icon, which copies Link_Result into the list that the taps consult.
  Check_Game_Status();

  // Create_Buttons shifts the buttons by I5_Width, so the value has to be settled before it runs.
  if (isIphone5) I5_Width = 0;

  centredPicture(this, "main_Desert_Animal_Bg.png", 1);
  eng::logLine("Calling...2");
  // 180 of 255 is about 71 percent opaque, so the desert picture still shows through.
  if (eng::Sprite* dark = centredPicture(this, "Bird_Level_darkbg.png", 1)) dark->setOpacity(180);
  Icon_Panel = eng::Layer::create();
  addChild(Icon_Panel, 1);
  centredPicture(Icon_Panel, "Bird_Level_popup.png", 1);
  eng::logLine("Calling...3");

  Create_Icon();
  eng::logLine("Calling...4");
  Create_Buttons();
  eng::logLine("Calling...5");

  const float sx = DesignScaleX(), sy = DesignScaleY();
  Title_Label = eng::Label::createWithTTF(ZelMultiLanguageString("CHOOSE CATEGORY"), "CARS.TTF", 50);
  if (Title_Label) {
    Title_Label->setScale(sx, sy);
    Title_Label->setPosition(512 * sx, 707 * sy);
    addChild(Title_Label, kTitleZOrder);
    Title_Label->setTextColor(kWhite);
    Title_Label->enableOutline(kCaptionGreen, 5);
  }
  eng::logLine("Calling...6");

  Create_Loading();
  eng::logLine("Calling...7");

  RegisterTouchHandlers();
  eng::logLine("Calling...8");

  // Taps are ignored for the first half second. The timer goes by the name "TouchOn", under which
  // Leave_Touches_Off can cancel it.
  TouchOff();
  scheduleOnce([this](float dt) { TouchOn(dt); }, 0.5f, "TouchOn");
  FinishScreenCreation();

  // Narrows the popup picture and the icons together, as both are children of the panel; the title
  // and the buttons keep their width.
  Icon_Panel->setScaleX(0.9f);
  return true;
}

// ---- the live check -----------------------------------------------------------------

std::vector<int> Other_Games::Parse_Live_Answer(const std::string& answer, size_t queried) {
  // Splits the answer at its colons and reads one number per field, at most as many as were
  // queried: for "1:0:7" and two queried rows, the fields "1" and "0" are read and "7" is ignored.
  // An empty answer gives no results, so the caller changes nothing.
  std::vector<int> results;
  if (answer.empty()) return results;
  const char* p = answer.data();
  const char* const end = p + answer.size();
  while (results.size() < queried) {
    const char* fieldEnd = p;
    while (fieldEnd < end && *fieldEnd != ':') ++fieldEnd;
    results.push_back(LeadingInt(std::string_view(p, static_cast<size_t>(fieldEnd - p))));
    // The last field ends with the text, not with a colon. Without this exit, p would step beyond
    // the buffer and the loop would go on adding results for fields that do not exist.
    if (fieldEnd == end) break;
    p = fieldEnd + 1;
  }
  return results;
}

std::string Other_Games::Store_Id(int row) {
  // A row without an entry gives an empty id, so Icon_Link_Tmp may be shorter than kRowCount.
  return row >= 0 && static_cast<size_t>(row) < Icon_Link_Tmp.size() ? Icon_Link_Tmp[row] : std::string();
}

void Other_Games::Check_Game_Status() {
  eng::Settings& settings = eng::Settings::instance();
  // 0 is both the default for a row not stored yet and the mark of an app that is not available.
  for (int i = 0; i < kRowCount; ++i) Link_Result[i] = settings.getInt(linkResultKey(i), 0);
  eng::logLine("Calling...1.2");

  if (settings.getBool("CheckGameStatusOnce")) {
    // Cleared and flushed before the query, so the next visit does not ask again even when this
    // query brings no answer.
    settings.setBool("CheckGameStatusOnce", false);
    settings.flush();

    std::vector<int> pending;
    std::string query;
    for (int i = 0; i < kRowCount; ++i) {
      // Rows with a result other than 0 are not asked about again.
      if (Link_Result[i] != 0) continue;
      // Tests pending and not query, so an empty first id still gets its separator: the ids "" and
      // "b" give ":b", and the fields stay in step with pending.
      if (!pending.empty()) query += ':';
      query += Store_Id(i);
      pending.push_back(i);
    }
    eng::logf("All :  %s", query.c_str());
    const std::string answer = demoClass::Check_Game_Live(query);
    eng::logf("All  1:  %s", answer.c_str());

    const std::vector<int> results = Parse_Live_Answer(answer, pending.size());
    for (size_t n = 0; n < results.size(); ++n) {
      // Field n belongs to row pending[n]: with rows 2 and 5 pending, results[1] goes to row 5. A
      // field of -1 leaves the row as it was, and so does an answer with too few fields.
      if (results[n] != -1) Link_Result[pending[n]] = results[n];
    }
  }
  eng::logLine("Calling...1.3");

  eng::logLine("Calling...1.4");
  for (int i = 0; i < kRowCount; ++i) {
    settings.setInt(linkResultKey(i), Link_Result[i]);
    settings.flush();
  }
  eng::logLine("Calling...1.5");
}

// The screen's pictures start decoding on worker threads while it builds
// itself; each is then taken where it is loaded.
void Other_Games::PrefetchPictures() {
  std::vector<std::string> names = {TransitionRoundFade::overlayFile(), "main_Desert_Animal_Bg.png",
                                    "Bird_Level_darkbg.png", "Bird_Level_popup.png"};
  // The picture numbers run one ahead of the rows: row 0 uses Main_Category_1.png. The names must
  // match those built in Create_Icon, or the prefetch does nothing for the icons.
  for (int i = 0; i < kRowCount; ++i)
    if (i != Own_Category_Index) names.push_back("Main_Category_" + std::to_string(i + 1) + ".png");
  for (const char* button : {"setting_bird_home.png", "setting_bird_multi.png", "setting_bird_next.png"})
    names.push_back(button);
  names.push_back("main_bird_Title_" + std::to_string(LanguageID) + ".png");
  eng::TextureCache::instance().prefetch(names);
}

// ---- the icon grid ----------------------------------------------------------------

void Other_Games::Create_Icon() {
  // Fills three parallel lists without the app's own row. With that row at 1, entry 0 is row 0,
  // entry 1 is row 2, and so on; the captions below must skip the same row to stay aligned.
  for (int i = 0; i < kRowCount; ++i) {
    if (i == Own_Category_Index) continue;
    Icon_File_Name.push_back("Main_Category_" + std::to_string(i + 1) + ".png");
    Icon_Link_Result.push_back(Link_Result[i]);
    Icon_Store_Id.push_back(Store_Id(i));
  }
  Category_Title.assign(std::begin(kCategoryTitles), std::end(kCategoryTitles));
  std::vector<std::string> captions;
  for (int i = 0; i < kRowCount; ++i) {
    if (i != Own_Category_Index) captions.push_back(Category_Title[i]);
  }

  const float sx = DesignScaleX(), sy = DesignScaleY();
  Icon_Count = static_cast<int>(Icon_File_Name.size());
  Icon_Start_Pos = {230 * sx, 540 * sy};
  // Slot 0 stays null; icon j sits in slot j and takes its data from entry j - 1.
  Category_Icon.assign(Icon_Count + 1, nullptr);
  int dx = 0, dy = 0;
  for (int j = 1; j <= Icon_Count; ++j) {
    eng::Sprite* icon = eng::Sprite::create(Icon_File_Name[j - 1]);
    Category_Icon[j] = icon;
    if (icon) {
      icon->setScale(sx, sy);
      Icon_Panel->addChild(icon, kIconZOrder);
      icon->setPosition(Icon_Start_Pos.x + dx, Icon_Start_Pos.y + dy);
    }
    dx += static_cast<int>(kIconStep);
    // Wraps after every fourth icon: icons 1 to 4 get dx 0, 190, 380 and 570, then icon 5 starts
    // at dx 0 and dy -190.
    if (j % kIconColumns == 0) {
      dx = 0;
      dy -= static_cast<int>(kIconStep);
    }
    // Comes after the step to the next place, so a picture that fails to load leaves a gap and the
    // icons after it keep their positions.
    if (!icon) continue;
    const eng::Size picture = icon->getContentSize();
    if (eng::Label* caption = eng::Label::createWithTTF(captions[j - 1], "CARS.TTF", 25)) {
      // Dividing by 0.93 puts the caption slightly above the picture: a height of 186 gives y 200.
      caption->setPosition(picture.width / 2, picture.height / 0.93f);
      icon->addChild(caption, kCaptionZOrder);
      caption->setTextColor(kCaptionGreen);
      caption->setHorizontalAlignment(eng::TextHAlign::Center);
      caption->setDimensions({picture.width + 20, 20});
    }
  }
  // The lone icon of the last row goes about under the middle of the rows above.
  if (Icon_Count >= 9 && Category_Icon[9] && Category_Icon[2]) {
    eng::Sprite* second = Category_Icon[2];
    eng::Sprite* last = Category_Icon[9];
    // For example, at scale 1 icon 2 stands at x 420; with pictures 160 wide, icon 9 moves to 420
    // + 80 + 20 = 520, close to the design's middle at 512.
    last->setPosition(second->getPositionX() + second->getContentSize().width / 2 + 20 * sx, last->getPositionY());
  }
}

// ---- buttons and the loading overlay -----------------------------------------------------

void Other_Games::Create_Buttons() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  auto place = [&](eng::MenuItemImage* button, float x, float y) {
    // A button whose picture could not be loaded is skipped.
    if (!button) return;
    button->setScale(sx, sy * btn_Scale_Y);
    button->setPosition(x, y);
  };
  Home_Button = ScreenControls::AddButton(
      this, "setting_bird_home.png", [this] { Home_Action(); }, Home_Menu);
  place(Home_Button, 50 * sx - I5_Width, 700 * sy);
  // The hop runs on the menu and the press pulse on the button, so stopping the button's actions
  // in Home_Action leaves the hop alone.
  Home_Menu->runAction(ScreenControls::HopForever(ScreenControls::IdleDelay()));

  Multi_Button = ScreenControls::AddButton(
      this, "setting_bird_multi.png", [this] { Action_Multi(); }, Multi_Menu);
  place(Multi_Button, 150 * sx - I5_Width, 700 * sy);
  Multi_Menu->runAction(ScreenControls::HopForever(ScreenControls::IdleDelay()));

  Next_Button = ScreenControls::AddButton(
      this, "setting_bird_next.png", [this] { Next_PlayArea_Action(); }, Next_Menu);
  place(Next_Button, 969 * sx + I5_Width, 373 * sy);
}

void Other_Games::Create_Loading() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  Loading_Layer = eng::Layer::create();
  // Parked far off the screen, fully built; Show_Loading only has to move it to the origin.
  Loading_Layer->setPosition(100000, 1000000);
  addChild(Loading_Layer, kLoadingZOrder);

  Loading_Bg = centredPicture(Loading_Layer, "main_Desert_Animal_Bg.png", 1);
  // LanguageID is current here because init has already looked up the title text, and each lookup
  // decides the language again.
  Loading_Title = eng::Sprite::create("main_bird_Title_" + std::to_string(LanguageID) + ".png");
  if (Loading_Title) {
    Loading_Title->setScale(sx, sy);
    Loading_Title->setPosition(516 * sx, 339 * sy);
    Loading_Title->setAnchorPoint({0.5f, 0});
    Loading_Layer->addChild(Loading_Title, 20);
  }
  Loading_Label = eng::Label::createWithTTF(ZelMultiLanguageString("Loading"), "CARS.TTF", 50);
  if (Loading_Label) {
    Loading_Label->setPosition(512 * sx, 200 * sy);
    Loading_Label->setTextColor(kWhite);
    Loading_Label->setHorizontalAlignment(eng::TextHAlign::Center);
    Loading_Layer->addChild(Loading_Label, 20);
  }
}

void Other_Games::show_More(float) {
  demoClass::ShowFullScreenAd();
  demoClass::ZELPromotion_ShowMoreButton();
}

void Other_Games::Show_Loading() {
  Loading_Layer->stopAllActions();
  Loading_Layer->setPosition(0, 0);
}

void Other_Games::All_btn_off() {
  for (eng::Menu* menu : {Multi_Menu, Home_Menu, Next_Menu}) menu->setEnabled(false);
}

void Other_Games::All_btn_On() {
  for (eng::Menu* menu : {Multi_Menu, Home_Menu, Next_Menu}) menu->setEnabled(true);
}

void Other_Games::Leave_Touches_Off() {
  // Meant for leaving the screen: besides blocking the menus and the icons, it cancels a pending
  // TouchOn, which would otherwise switch touches back on during the half second before the scene
  // changes.
  for (eng::Menu* menu : {Home_Menu, Next_Menu, Multi_Menu}) menu->setEnabled(false);
  Touch_Enabled = false;
  unschedule("TouchOn");
}

void Other_Games::Home_Action() {
  TapSound();
  demoClass::ZELPromotion_HideMoreButton();
  Leave_Touches_Off();
  if (Home_Button) {
    Home_Button->stopAllActions();
    Home_Button->runAction(ScreenControls::PressPulse(Home_Button));
  }
  // Scheduled outside the button check, so the change happens even without a button; the delay
  // leaves time for the pulse to be seen.
  scheduleOnce([this](float dt) { NavigateToHome(dt); }, 0.5f, "NavigateToHome");
}

void Other_Games::Next_PlayArea_Action() {
  TapSound();
  Leave_Touches_Off();
  demoClass::ZELPromotion_HideMoreButton();
  if (Next_Button) {
    Next_Button->stopAllActions();
    // The pulse carries the call that brings in the loading overlay, while the scene change runs
    // on its own timer below.
    Next_Button->runAction(
        ScreenControls::PressPulse(Next_Button, {eng::CallFunc::create([this] { Show_Loading(); })}));
  }
  scheduleOnce([this](float dt) { NavigateToPlayArea(dt); }, 0.5f, "NavigateToPlayArea");
}

void Other_Games::Action_Multi() {
  // The shared helper gets two callbacks: one switches this screen's menus on or off, the other
  // opens the language popup.
  ScreenControls::LanguageButtonPressed(
      this, Multi_Button, [this](bool on) { on ? All_btn_On() : All_btn_off(); }, [this] { Multi_Open(); });
}

void Other_Games::Multi_Open() { LanguageSelection::OpenOver(this); }

void Other_Games::NavigateToHome(float) { ScreenChange::FadeTo(AppScreen::MainScreen_Bird); }

void Other_Games::NavigateToPlayArea(float) {
  demoClass::ZELPromotion_HideMoreButton();
  ScreenChange::FadeTo(AppScreen::PlayArea_Video);
}

// ---- touches and keys ----------------------------------------------------------------

bool Other_Games::onTouchBegan(eng::Touch* touch, eng::Event*) {
  // TouchHits is given only the icon, so the touch point has to be recorded before the loop.
  UpdateTouchPoint(touch);
  if (!Touch_Enabled) return false;
  for (int j = 1; j <= Icon_Count; ++j) {
    eng::Sprite* icon = Category_Icon[j];
    if (!TouchHits(icon)) continue;
    TapSound();
    const float mean = DesignScaleMean();
    // Ends a pulse still running, so that two scale actions do not work on the icon at once.
    icon->stopAllActions();
    icon->runAction(eng::Sequence::make(eng::ScaleTo::create(0.2f, 0.9f * mean), eng::ScaleTo::create(0.2f, mean)));
    // Any result other than 0 leads to the store, negative ones included.
    if (Icon_Link_Result[j - 1] == 0) {
      const std::string title = ZelMultiLanguageString("Coming Soon");
      const std::string text =
          ZelMultiLanguageString("This app is not available in app store,it will be available soon.");
      eng::messageBox(text, title);
    } else {
      demoClass::Redirect_To_Store(Icon_Store_Id[j - 1]);
    }
    // A one-second pause keeps a quick second tap from opening the store or the message again.
    TouchOff();
    scheduleOnce([this](float dt) { TouchOn(dt); }, 1.0f, "TouchOn");
    break;
  }
  return true;
}

void Other_Games::onKeyReleased(eng::KeyCode, eng::Event*) {
  // Reacts to whichever key is released, but not during the opening half second, the pause after
  // an icon tap or a departure.
  if (!Touch_Enabled) return;
  // The language popup gets the key first; when it was closed by it, the screen stays.
  if (LanguageSelection::CloseOver(this)) return;
  demoClass::ZELPromotion_HideMoreButton();
  Touch_Enabled = false;
  All_btn_off();
  TouchOff();
  eng::Audio::instance().stopAllEffects();
  ScreenChange::FadeTo(AppScreen::MainScreen_Bird);
  eng::logLine("keyback : back to the main screen");
}
