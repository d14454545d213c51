#include "PlayArea_Video.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "DesignScale.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "MultiLanguage.h"
#include "Other_Games.h"
#include "ScreenControls.h"
#include "SoundAction.h"
#include "TagChange.h"
#include "demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "engine/settings/settings.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "engine/video/video_player.h"
#include "transition/TransitionRoundFade.h"

namespace {

struct CatalogueRow {
  const char* name;
  const char* skeleton;
  float scaleFactor;
  eng::Vec2 position;  // design units
};

const CatalogueRow kCatalogue[] = {
    {"Ant", "ant", 0.9f, {526, 378}},         {"Camel", "Camel", 0.4f, {550, 300}},
    {"Donkey", "Donkey", 0.45f, {520, 300}},  {"Eagle", "Eagle", 0.35f, {510, 350}},
    {"Fox", "Fox", 0.55f, {510, 278}},        {"Iguana", "iguana", 0.95f, {506, 348}},
    {"Mouse", "mouse", 0.75f, {500, 300}},    {"Ostrich", "ostrich", 0.6f, {350, 300}},
    {"Owl", "Owl", 0.25f, {526, 300}},        {"Quail", "Quail", 0.62f, {490, 330}},
    {"Snake", "Snake", 0.3f, {510, 300}},     {"Spider", "Spider", 0.5f, {510, 384}},
    {"Turkey", "Turkey", 1.0f, {500, 320}},   {"Vulture", "Vulture", 0.8f, {506, 300}},
};

constexpr int kDonkeyIndex = 2;
// Far outside the window: where the video widget waits while no video shows.
constexpr eng::Vec2 kVideoParking{10000000.0f, 100000000.0f};
constexpr eng::Vec2 kHintParking{1000000.0f, 1000000.0f};
constexpr int kEnglish = kEnglishLanguageID;
// The frame's z-order: added after the frame, the video lies over its inside.
constexpr int kVideoZOrder = 2;

const eng::Color4B kBlack{0, 0, 0, 255};
const eng::Color4B kWhite{255, 255, 255, 255};
const eng::Color4B kCaptionColour{72, 15, 16, 255};

std::string Format(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ContainsAny(const std::string& lower, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (lower.find(Lower(w)) != std::string::npos) return true;
  }
  return false;
}

// The skeleton's animation names, in stored order, whose lower-case form
// `keep` accepts.
std::vector<std::string> AnimationsWhere(const eng::SkeletonNode* skeleton,
                                         const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> out;
  for (const std::string& name : skeleton->animationNames()) {
    if (keep(Lower(name))) out.push_back(name);
  }
  return out;
}

// A uniform pick; nullptr when there is nothing to pick from.
const std::string* PickRandom(const std::vector<std::string>& candidates) {
  if (candidates.empty()) return nullptr;
  return &candidates[eng::Random::instance().next32() % candidates.size()];
}

// Track 0 is empty, or what it plays has nothing queued behind it.
bool WantsQueuedAnimation(const eng::SkeletonNode* skeleton) {
  const eng::TrackEntry* current = skeleton->getCurrent(0);
  return !current || !current->next();
}

void QueueOnTrack0(eng::SkeletonNode* figure, eng::SkeletonNode* shadow, const std::string& name) {
  figure->addAnimation(0, name, false, 0);
  if (shadow) shadow->addAnimation(0, name, false, 0);
}

// From the setup pose, `name` replaces what track 0 plays and has queued.
void SetFromSetupPose(eng::SkeletonNode* skeleton, const std::string& name) {
  if (!skeleton) return;
  skeleton->setToSetupPose();
  skeleton->setAnimation(0, name, false);
}

// A picture, or an empty sprite when it cannot be loaded (the cache logs it).
eng::Sprite* MakeSprite(const std::string& file) {
  eng::Sprite* sprite = eng::Sprite::create(file);
  return sprite ? sprite : eng::Sprite::createWithTexture(nullptr);
}

eng::SkeletonFiles FigureFiles(const std::string& base, float scale) {
  return {base + ".json", base + ".atlas", scale};
}

eng::SkeletonNode* MakeSkeleton(const std::string& base, float scale) {
  return eng::SkeletonNode::create(FigureFiles(base, scale));
}

constexpr float kCompanionScale = 0.65f;

// The companions and every animal with its shadow, read on worker threads
// while the board is built: coming from the category screen none of their
// pictures are in the cache, and decoding them was most of the screen's
// creation. The scales are those the figures are built with.
void PrefetchFigures() {
  std::vector<eng::SkeletonFiles> files;
  for (const char* base : {"girl_Shadow", "girl", "boy_Shadow", "boy"}) files.push_back(FigureFiles(base, kCompanionScale));
  const float mean = DesignScaleMean();
  for (const CatalogueRow& row : kCatalogue) {
    const std::string base = row.skeleton;
    files.push_back(FigureFiles(base + "_Shadow", row.scaleFactor * mean));
    files.push_back(FigureFiles(base, row.scaleFactor * mean));
  }
  eng::prefetchSkeletonData(files);
  // And the board's, the buttons' and the hint's own pictures.
  eng::TextureCache::instance().prefetch(
      {"RV_BG_i-pad.png", "RV_stand.png", "RV_popup.png", "RV_board.png", "RV_board_Frame.png",
       "Bird_ScreenShot_1.png", "setting_bird_next.png", "setting_bird_pre.png", "setting_bird_video.png",
       "setting_bird_cartoon.png", "setting_bird_soundon.png", "setting_bird_setting.png", "setting_bird_menu.png",
       "setting_bird_share.png", "setting_bird_micon.png", "Setting_hint.png", "Complete_PopupBg.png",
       "Hint_popup.png", "setting_bird_close.png"});
}

bool RunsNoAction(const eng::Node* node) { return node->getNumberOfRunningActions() == 0; }

bool Holds(const eng::Node* node, eng::Vec2 point) { return node && node->getBoundingBox().containsPoint(point); }

eng::Sequence* DelayThenFadeIn(float delay, float fade) {
  return eng::Sequence::make(eng::DelayTime::create(delay), eng::FadeIn::create(fade));
}

}  // namespace

eng::Scene* PlayArea_Video::createScene() { return CreateScreenScene<PlayArea_Video>(); }

PlayArea_Video* PlayArea_Video::create() { return CreateScreen<PlayArea_Video>(); }

PlayArea_Video::~PlayArea_Video() {
  // The widget goes with this screen; the shared pointer must not outlive it.
  if (_videoPlayer && _videoPlayer->getParent() == this) _videoPlayer = nullptr;
}

bool PlayArea_Video::init() {
  if (!ScreenLayer::init()) return false;
  eng::Director::instance().setDepthTest(false);

  if (GoogleAnalytics* analytics = GoogleAnalytics::create()) {
    addChild(analytics);
    analytics->call_google_analytics("MRBT : PLayArea");
  }

  WhichView = 3;
  eng::Audio::instance().stopAllEffects();
  NextPrevCounter = 0;
  isVideo_On = false;
  Name_Tap_Ready = true;
  I5_Width = 44;
  PrefetchFigures();

  const float sx = DesignScaleX(), sy = DesignScaleY();
  auto place = [&](eng::Sprite* sprite, eng::Vec2 design, int z, float scaleX, float scaleY) {
    sprite->setPosition(design.x * sx, design.y * sy);
    sprite->setScale(scaleX, scaleY);
    addChild(sprite, z);
    return sprite;
  };
  Bg_Sprite = place(MakeSprite("RV_BG_i-pad.png"), {512, 384}, 1, sx, sy);
  Girl_Stand = place(MakeSprite("RV_stand.png"), {84, 50}, 2, sx, sy);
  Boy_Stand = place(MakeSprite("RV_stand.png"), {940, 50}, 2, sx, sy);
  Name_Board = place(MakeSprite("RV_popup.png"), {512, 66}, 2, sx, sy);
  Animal_Board = place(MakeSprite("RV_board.png"), {512, 447}, 2, 0.85f * sx, sy);
  Video_Frame = place(MakeSprite("RV_board_Frame.png"), {512, 466}, 2, 0.98f * sx, 1.3f * sy);
  Video_Frame->setVisible(false);
  Video_Still = MakeSprite("Bird_ScreenShot_1.png");
  const eng::Size frameSize = Video_Frame->getContentSize();
  Video_Still->setPosition(frameSize.width / 2, frameSize.height / 2);
  Video_Frame->addChild(Video_Still, 0);
  Video_Still->setVisible(false);

  auto companion = [&](const char* base, eng::Vec2 design, float scaleX, const char* animation) {
    eng::SkeletonNode* node = MakeSkeleton(base, kCompanionScale);
    if (!node) return node;
    node->setPosition(design.x * sx, design.y * sy);
    node->setAnchorPoint({0.5f, 0.0f});
    node->setScale(scaleX, sy);
    node->setAnimation(0, animation, false);
    addChild(node, 3);
    return node;
  };
  Girl_Shadow = companion("girl_Shadow", {76, 59}, -0.9f * sx, "idle");
  Girl_Skeleton = companion("girl", {76, 64}, -0.9f * sx, "idle");
  Boy_Shadow = companion("boy_Shadow", {931, 17}, 0.9f * sx, "Idle");
  Boy_Skeleton = companion("boy", {931, 22}, 0.9f * sx, "Idle");

  CreateSetting();

  _videoPlayer = eng::VideoPlayer::create();
  _videoPlayer->setPosition(512 * sx, 466 * sy);
  _videoPlayer->setScale(sx, sy);
  _videoPlayer->setAnchorPoint({0.5f, 0.5f});
  _videoPlayer->setContentSize({430 * sx, 430 * sy});
  _videoPlayer->setKeepAspectRatioEnabled(false);
  _videoPlayer->layoutFor({1024 * sx, 768 * sy});
  // On the phone the widget is a native view over the game's picture; here it
  // is a node, so it goes over the board and inside the frame.
  addChild(_videoPlayer, kVideoZOrder);
  _videoPlayer->setFullScreenEnabled(false);

  Set_Animation_Name();
  Create_Animation();
  Create_Name();
  Create_Buttons();
  Create_Hint();

  if (!eng::Settings::instance().getBool("Hint_On")) {
    Name_Tap_Ready = false;
    unschedule("reset_NameTap");
    RunOnce("Name_Tap_Effect", 0.5f, &PlayArea_Video::Name_Tap_Effect);
  } else {
    Disable_All_Button();
    Hint_Open = true;
    Show_Hint();
  }

  RegisterTouchHandlers();
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
  schedule([this](float dt) { GirlBoy_Idle_Expression(dt); }, "GirlBoy_Idle_Expression", 0);
  FinishScreenCreation();
  return true;
}

void PlayArea_Video::RunOnce(const std::string& key, float delay, void (PlayArea_Video::*fn)(float)) {
  scheduleOnce([this, fn](float dt) { (this->*fn)(dt); }, delay, key);
}

eng::SkeletonNode* PlayArea_Video::CurrentAnimal() const { return Animal_Skeleton[NextPrevCounter]; }

eng::SkeletonNode* PlayArea_Video::CurrentShadow() const { return Animal_Shadow[NextPrevCounter]; }

// ---- The catalogue, the animals and the companions

void PlayArea_Video::Set_Animation_Name() {
  const float sx = DesignScaleX(), sy = DesignScaleY(), mean = DesignScaleMean();
  for (const CatalogueRow& row : kCatalogue) {
    Skeleton_Names.push_back(row.skeleton);
    Skeleton_Scales.push_back(row.scaleFactor * mean);
    Animal_Positions.push_back({row.position.x * sx, row.position.y * sy});
  }
  Animal_Count = static_cast<int>(Skeleton_Names.size());
}

void PlayArea_Video::Create_Animation() {
  const int count = std::min(static_cast<int>(Skeleton_Names.size()), kMaxAnimals);
  for (int i = 0; i < count; ++i) {
    const std::string& base = Skeleton_Names[i];
    const float scale = Skeleton_Scales[i];
    auto build = [&](const std::string& files, eng::Vec2 position) -> eng::SkeletonNode* {
      eng::SkeletonNode* node = MakeSkeleton(files, scale);
      if (!node) return nullptr;
      std::vector<std::string> names = node->animationNames();
      if (!names.empty()) node->setAnimation(0, names.front(), false);
      node->setAnchorPoint({0.5f, 0.0f});
      node->setPosition(position);
      addChild(node, 3);
      node->setOpacity(0);
      return node;
    };
    const eng::Vec2 position = Animal_Positions[i];
    Animal_Shadow[i] = build(base + "_Shadow", {position.x, position.y - 5});
    Animal_Skeleton[i] = build(base, position);
    for (eng::SkeletonNode* node : {Animal_Shadow[i], Animal_Skeleton[i]}) {
      if (node) node->setScaleX(node->getScaleX() - node->getScaleX() * 15 / 100);
    }
  }
  // An index outside the catalogue would read past the animals.
  NextPrevCounter = std::clamp(Selected_Character, 0, std::max(0, count - 1));
  if (eng::SkeletonNode* animal = CurrentAnimal()) animal->setOpacity(255);
  if (eng::SkeletonNode* shadow = CurrentShadow()) shadow->setOpacity(255);
  schedule([this](float dt) { Play_idle_Animation(dt); }, "Play_idle_Animation", 0);
}

void PlayArea_Video::Play_idle_Animation(float) {
  if (Share_On) return;
  eng::SkeletonNode* animal = CurrentAnimal();
  if (!animal || !WantsQueuedAnimation(animal)) return;
  auto idles = AnimationsWhere(animal, [](const std::string& n) { return n.find("idle") != std::string::npos; });
  if (const std::string* pick = PickRandom(idles)) QueueOnTrack0(animal, CurrentShadow(), *pick);
}

void PlayArea_Video::GirlBoy_Idle_Expression(float) {
  if (Share_On) return;
  auto idleExpression = [](eng::SkeletonNode* figure, eng::SkeletonNode* shadow, bool boy) {
    if (!figure || !WantsQueuedAnimation(figure)) return;
    auto names = AnimationsWhere(figure, [boy](const std::string& n) {
      if (ContainsAny(n, {"Dance", "jump", "walk", "cute_smile", "Down_cross_left_talk", "Down_cross_left"})) return false;
      return !(boy && ContainsAny(n, {"Happy"}));
    });
    if (const std::string* pick = PickRandom(names)) QueueOnTrack0(figure, shadow, *pick);
  };
  idleExpression(Girl_Skeleton, Girl_Shadow, false);
  idleExpression(Boy_Skeleton, Boy_Shadow, true);
}

void PlayArea_Video::Animal_Tap(int index) {
  if (!Name_Tap_Ready) return;
  eng::SkeletonNode* animal = Animal_Skeleton[index];
  if (!animal) return;
  Name_Tap_Ready = false;
  unschedule("reset_NameTap");
  RunOnce("reset_NameTap", 1.3f, &PlayArea_Video::reset_NameTap);
  animal->setOpacity(254);
  animal->runAction(DelayThenFadeIn(3.0f, 0));
  auto taps = AnimationsWhere(animal, [](const std::string& n) { return n.find("tap") != std::string::npos; });
  if (const std::string* pick = PickRandom(taps)) {
    SetFromSetupPose(animal, *pick);
    SetFromSetupPose(Animal_Shadow[index], *pick);
  }
  eng::Audio::instance().playEffect(Format("Bird_Name_%d.mp3", NextPrevCounter + 1), false, 1.0f, 0.0f, 1.0f);
}

void PlayArea_Video::Companion_Tap(eng::SkeletonNode* figure, eng::SkeletonNode* shadow,
                                   const std::vector<std::string>& words, const char* soundFormat) {
  figure->stopAllActions();
  figure->setOpacity(254);
  figure->runAction(DelayThenFadeIn(2.0f, 0));
  auto reactions = AnimationsWhere(figure, [&words](const std::string& n) {
    return std::any_of(words.begin(), words.end(), [&n](const std::string& w) { return n.find(w) != std::string::npos; });
  });
  const std::string* pick = PickRandom(reactions);
  if (!pick) return;
  SetFromSetupPose(figure, *pick);
  SetFromSetupPose(shadow, *pick);
  char file[128];
  std::snprintf(file, sizeof file, soundFormat, pick->c_str());
  eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void PlayArea_Video::Girl_Tap() {
  if (Girl_Skeleton) Companion_Tap(Girl_Skeleton, Girl_Shadow, {"clap_happy", "say_yes", "cute_smile"}, "Girl_%s.mp3");
}

void PlayArea_Video::Boy_Tap() {
  if (Boy_Skeleton) Companion_Tap(Boy_Skeleton, Boy_Shadow, {"happy", "say_yes", "cute_smile"}, "Boy_%s.mp3");
}

// ---- The name board and the spelling

void PlayArea_Video::Create_Name() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const int outline = static_cast<int>(DesignScaleMean() * 3);
  for (const CatalogueRow& row : kCatalogue) Animal_Names.push_back(row.name);
  const int count = std::min(Animal_Count, kMaxLetters);
  for (int i = 0; i < count; ++i) {
    const std::string& name = Animal_Names[i];
    if (LanguageID == kEnglish) {
      const int letters = std::min(static_cast<int>(name.size()), kMaxLetters);
      float width = 0;
      for (int j = 0; j < letters; ++j) {
        char text[2] = {name[j], 0};
        eng::Label* letter = eng::Label::createWithTTF(text, "ARLRDBD_0.TTF", 80, {0, 0}, eng::TextHAlign::Left,
                                                       eng::TextVAlign::Top);
        if (!letter) break;
        letter->setScale(sx, sy);
        letter->setTextColor(kBlack);
        letter->enableOutline(kWhite, outline);
        letter->setAnchorPoint({0.0f, 0.5f});
        addChild(letter, 5);
        letter->setOpacity(0);
        Name_Letter[i][j] = letter;
        width += letter->getContentSize().width;
      }
      float x = (510 - width / 2) * sx;
      for (int j = 0; j < letters && Name_Letter[i][j]; ++j) {
        if (j > 0) x += std::trunc(Name_Letter[i][j - 1]->getContentSize().width) * sx;
        Name_Letter[i][j]->setPosition(x, 74 * sy);
      }
    } else {
      char text[256];
      std::snprintf(text, sizeof text, "%s", ZelMultiLanguageString(name.c_str()));
      eng::Label* label = eng::Label::createWithSystemFont(text, "Arial Rounded MT Bold", 60, {500 * sx, 0},
                                                           eng::TextHAlign::Center, eng::TextVAlign::Top);
      if (!label) continue;
      label->setScale(sx, sy);
      label->setTextColor(kBlack);
      label->enableOutline(kWhite, outline);
      label->setAnchorPoint({0.5f, 0.5f});
      label->setPosition(509 * sx, 66 * sy);
      addChild(label, 5);
      label->setOpacity(0);
      Name_Letter[i][0] = label;
    }
  }
  for (eng::Label* label : CurrentNameLabels()) {
    label->stopAllActions();
    label->runAction(DelayThenFadeIn(0.1f, 0.3f));
  }
}

std::vector<eng::Label*> PlayArea_Video::CurrentNameLabels() const {
  std::vector<eng::Label*> out;
  if (NextPrevCounter >= kMaxLetters) return out;
  for (eng::Label* label : Name_Letter[NextPrevCounter]) {
    if (label) out.push_back(label);
  }
  return out;
}

void PlayArea_Video::Change_Animal_Name() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  Name_Tap_Ready = true;
  unschedule("reset_NameTap");
  for (auto& row : Name_Letter) {
    for (eng::Label* label : row) {
      if (!label) continue;
      label->stopAllActions();
      label->setOpacity(0);
      if (LanguageID == kEnglish) label->setScale(sx, sy);
    }
  }
  for (eng::Label* label : CurrentNameLabels()) {
    label->stopAllActions();
    if (LanguageID == kEnglish) label->setScale(sx, sy);
    label->runAction(DelayThenFadeIn(0.1f, 0.3f));
  }
}

void PlayArea_Video::Name_Tap_Effect(float) {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const std::string nameSound = Format("Bird_Name_%d.mp3", NextPrevCounter + 1);
  std::vector<eng::Label*> labels = CurrentNameLabels();
  if (labels.empty()) return;
  if (LanguageID == kEnglish) {
    const std::string& name = Animal_Names[NextPrevCounter];
    const int n = static_cast<int>(std::min(labels.size(), name.size()));
    for (int j = 0; j < n; ++j) {
      eng::Label* letter = labels[j];
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[j])));
      char sound[16];
      std::snprintf(sound, sizeof sound, "%c.mp3", c);
      letter->stopAllActions();
      letter->runAction(eng::Sequence::make(eng::DelayTime::create(static_cast<float>(j)),
                                            eng::ScaleTo::create(0.2f, 1.1f * sx, 1.35f * sy),
                                            SoundAction::create(sound, 0.6f, 0), eng::ScaleTo::create(0.2f, sx, sy)));
      if (j == n - 1) {
        letter->runAction(eng::Sequence::make(eng::DelayTime::create(j + 1.5f), SoundAction::create(nameSound, 2.0f, 0)));
        RunOnce("reset_NameTap", j + 4.0f, &PlayArea_Video::reset_NameTap);
      }
    }
  } else {
    eng::Label* label = labels.front();
    label->stopAllActions();
    label->runAction(eng::Sequence::make(eng::DelayTime::create(0), eng::ScaleTo::create(0.5f, 1.5f * sx, 1.5f * sy),
                                         eng::ScaleTo::create(0.5f, sx, sy)));
    label->runAction(eng::Sequence::make(eng::DelayTime::create(0.5f), SoundAction::create(nameSound, 2.0f, 0)));
    RunOnce("reset_NameTap", 2.5f, &PlayArea_Video::reset_NameTap);
  }
}

void PlayArea_Video::reset_NameTap(float) { Name_Tap_Ready = true; }

void PlayArea_Video::Stop_Spelling() {
  // The screen still runs through the fade out; its letters must not go on sounding.
  unschedule("Name_Tap_Effect");
  const float sx = DesignScaleX(), sy = DesignScaleY();
  for (eng::Label* label : CurrentNameLabels()) {
    label->stopAllActions();
    label->setScale(sx, sy);
  }
}

void PlayArea_Video::Name_Tap() {
  for (eng::Label* label : CurrentNameLabels()) {
    if (!Holds(label, Touch_Point)) continue;
    Name_Tap_Ready = false;
    unschedule("reset_NameTap");
    Name_Tap_Effect();
    return;
  }
}

// ---- The five buttons and paging

void PlayArea_Video::Create_Buttons() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const float inset = 1.5f * static_cast<float>(I5_Width);
  auto button = [&](const char* file, std::function<void()> onPress, eng::Vec2 position, eng::Menu** menu) {
    eng::MenuItemImage* item = ScreenControls::AddButton(this, file, onPress, *menu);
    if (!item) {
      // Without its picture the button is an empty item, so the screen keeps one.
      item = new eng::MenuItemImage();
      item->autorelease();
      item->setCallback([onPress](eng::MenuItemImage*) { onPress(); });
      (*menu)->addChild(item);
    }
    item->setPosition(position);
    item->setScale(0.85f * sx, sy);
    return item;
  };
  Next_Button = button("setting_bird_next.png", [this] { Next_Action(); },
                       {873 * sx - inset, 571 * sy}, &Next_Menu);
  Next_Button->setTag(1);
  Next_Button->setOpacity(NextPrevCounter == Animal_Count - 1 ? 0 : 255);
  Prev_Button = button("setting_bird_pre.png", [this] { Prev_Action(); },
                       {147 * sx + inset, 571 * sy}, &Prev_Menu);
  Prev_Button->setTag(1);
  Prev_Button->setOpacity(NextPrevCounter == 0 ? 0 : 255);
  Video_Button = button("setting_bird_video.png", [this] { Video_Action(); },
                        {147 * sx + inset, 455 * sy}, &Video_Menu);
  Video_Button->setOpacity(255);
  Video_Menu->setEnabled(true);
  Cartoon_Button = button("setting_bird_cartoon.png", [this] { Cartoon_Action(); },
                          {873 * sx - inset, 455 * sy}, &Cartoon_Menu);
  Cartoon_Button->setOpacity(150);
  Cartoon_Menu->setEnabled(false);
  RealSound_Button = button("setting_bird_soundon.png", [this] { Real_Sound_Action(); },
                            {512 * sx, 198 * sy}, &RealSound_Menu);
  RealSound_Button->setOpacity(255);
  RealSound_Menu->setEnabled(true);
}

void PlayArea_Video::Enable_All_Button(float) {
  for (eng::Menu* menu : {Cartoon_Menu, Next_Menu, Prev_Menu, RealSound_Menu, Video_Menu}) menu->setEnabled(true);
}

void PlayArea_Video::Disable_All_Button() {
  for (eng::Menu* menu : {Cartoon_Menu, Next_Menu, Prev_Menu, RealSound_Menu, Video_Menu}) menu->setEnabled(false);
}

void PlayArea_Video::ParkVideoPlayer() {
  if (!_videoPlayer) return;
  _videoPlayer->setVisible(false);
  _videoPlayer->setPosition(kVideoParking);
  _videoPlayer->stop();
}

void PlayArea_Video::Return_To_Cartoon_Buttons() {
  Video_Button->stopAllActions();
  Cartoon_Button->stopAllActions();
  Show_Mode_Buttons(false);
}

void PlayArea_Video::Show_Mode_Buttons(bool video) {
  // The active mode's button is the dimmed one.
  Video_Button->setOpacity(video ? 150 : 255);
  Video_Menu->setEnabled(!video);
  Cartoon_Button->setOpacity(video ? 255 : 150);
  Cartoon_Menu->setEnabled(video);
}

void PlayArea_Video::Press_Mode_Button(eng::MenuItemImage* button, float half) {
  button->stopAllActions();
  button->setScale(0.85f * DesignScaleX(), DesignScaleY());
  button->runAction(ScreenControls::PressPulse(button, half));
}

void PlayArea_Video::Next_Action() {
  if (NextPrevCounter < Animal_Count - 1 && Next_Button->getOpacity() == 255 && Next_Button->getTag() == 1 &&
      Prev_Button->getTag() == 1 && RunsNoAction(Video_Button))
    Turn_Page(true);
}

void PlayArea_Video::Prev_Action() {
  if (NextPrevCounter >= 1 && Prev_Button->getOpacity() == 255 && Next_Button->getTag() == 1 &&
      Prev_Button->getTag() == 1 && RunsNoAction(Video_Button))
    Turn_Page(false);
}

void PlayArea_Video::Hide_Video_Frame() {
  Video_Frame->stopAllActions();
  Video_Frame->setVisible(false);
  Video_Frame->setOpacity(255);
}

void PlayArea_Video::Turn_Page(bool forward) {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  eng::MenuItemImage* pressed = forward ? Next_Button : Prev_Button;
  eng::MenuItemImage* other = forward ? Prev_Button : Next_Button;
  stopAllActions();
  eng::Audio::instance().stopAllEffects();
  Setting_Hint->setVisible(true);
  if (!forward) Hide_Video_Frame();
  TapSound();
  Return_To_Cartoon_Buttons();
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    node->setOpacity(254);
    if (!isVideo_On) node->runAction(eng::FadeOut::create(0.3f));
    else node->setOpacity(0);
  }
  NextPrevCounter = NextPrevCounter + (forward ? 1 : -1);
  Selected_Character = NextPrevCounter;
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    node->runAction(DelayThenFadeIn(0.3f, 0.3f));
  }
  other->stopAllActions();
  other->setOpacity(255);
  pressed->stopAllActions();
  pressed->setScale(0.85f * sx, sy);
  const bool atTheEnd = forward ? NextPrevCounter == Animal_Count - 1 : NextPrevCounter == 0;
  if (atTheEnd) {
    pressed->setOpacity(0);
    pressed->runAction(eng::Sequence::make(ScreenControls::PressPulse(pressed, 0.3f), eng::DelayTime::create(0.3f)));
  } else {
    pressed->setOpacity(254);
    pressed->runAction(
        eng::Sequence::make(ScreenControls::PressPulse(pressed, 0.3f), eng::DelayTime::create(0.3f), eng::FadeIn::create(0.1f)));
  }
  ParkVideoPlayer();
  if (forward) Hide_Video_Frame();
  isVideo_On = false;
  Change_Animal_Name();
  pressed->setTag(10);
  pressed->runAction(eng::Sequence::make(eng::DelayTime::create(0.5f), TagChange::create(1u)));
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
  Name_Tap_Ready = false;
  unschedule("reset_NameTap");
  RunOnce("Name_Tap_Effect", 0.5f, &PlayArea_Video::Name_Tap_Effect);
}

// ---- Video, cartoon and real sound

void PlayArea_Video::Video_Action() {
  if (!(_videoPlayer && RunsNoAction(Video_Button) && RunsNoAction(Next_Button) && RunsNoAction(Prev_Button) &&
        Video_Button->getOpacity() == 255))
    return;
  const float sx = DesignScaleX(), sy = DesignScaleY();
  TapSound();
  Setting_Hint->setVisible(false);
  Press_Mode_Button(Video_Button, 0.3f);
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    node->setOpacity(0);
  }
  Show_Mode_Buttons(true);
  isVideo_On = true;
  if (NextPrevCounter < static_cast<int>(Video_Name.size())) _videoPlayer->setFileName(Video_Name[NextPrevCounter]);
  _videoPlayer->setVisible(true);
  _videoPlayer->setPosition(512 * sx, 466 * sy);
  _videoPlayer->play();
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
  RunOnce("Check_Video_Completed", 0, &PlayArea_Video::Check_Video_Completed);
}

void PlayArea_Video::Check_Video_Completed(float) {
  if (!(_videoPlayer && _videoPlayer->isRunning() && Video_Frame->getOpacity() == 255 && _videoPlayer->isVisible()))
    return;
  Video_Frame->stopAllActions();
  Video_Frame->setVisible(true);
  Video_Frame->setOpacity(254);
  Video_Frame->runAction(eng::Sequence::make(eng::DelayTime::create(0.02f), eng::Show::create()));
}

void PlayArea_Video::Cartoon_Action() {
  if (!(Cartoon_Button->getOpacity() == 255 && RunsNoAction(Cartoon_Button) && RunsNoAction(Video_Button))) return;
  TapSound();
  Setting_Hint->setVisible(true);
  Press_Mode_Button(Cartoon_Button, 0.2f);
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    node->runAction(DelayThenFadeIn(0, 0.3f));
  }
  Show_Mode_Buttons(false);
  isVideo_On = false;
  ParkVideoPlayer();
  Hide_Video_Frame();
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
}

void PlayArea_Video::Real_Sound_Action() {
  if (!RunsNoAction(Video_Button)) return;
  RealSound_Button->setOpacity(150);
  RealSound_Menu->setEnabled(false);
  RealSound_Button->runAction(ScreenControls::PressPulse(RealSound_Button, 0.2f));
  unschedule("reset_Orgnl_Vocal");
  RunOnce("reset_Orgnl_Vocal", 2.0f, &PlayArea_Video::reset_Orgnl_Vocal);
  eng::Audio::instance().playEffect(Format("Bird_sfx_%d.mp3", NextPrevCounter + 1), false, 1.0f, 0.0f, 1.0f);
}

void PlayArea_Video::reset_Orgnl_Vocal(float) {
  RealSound_Button->setOpacity(255);
  RealSound_Menu->setEnabled(true);
}

// ---- The settings panel

void PlayArea_Video::CreateSetting() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  auto item = [&](const char* file, int z) {
    eng::Sprite* sprite = MakeSprite(file);
    sprite->setPosition(60 * sx, 720 * sy);
    sprite->setScale(0.85f * sx, sy);
    addChild(sprite, z);
    return sprite;
  };
  Setting_Gear = item("setting_bird_setting.png", 1010);
  Setting_Home = item("setting_bird_menu.png", 1009);
  Setting_Share = item("setting_bird_share.png", 1008);
  Setting_Voice = item("setting_bird_micon.png", 1007);
  Setting_Hint = item("Setting_hint.png", 1006);
  if (effects == 0) {
    Setting_Voice->setTexture("setting_bird_micof.png");
    eng::Audio::instance().setEffectsVolume(0.0f);
  }
}

void PlayArea_Video::Slide_Settings(bool open) {
  if (!Setting_Gear->isVisible()) return;
  TouchOff();
  RunOnce("TouchOn", 0.4f, &PlayArea_Video::TouchOn);
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const std::pair<eng::Sprite*, float> items[] = {
      {Setting_Home, 150}, {Setting_Share, 240}, {Setting_Voice, 330}, {Setting_Hint, 420}};
  for (const auto& [sprite, openX] : items) {
    sprite->stopAllActions();
    sprite->setOpacity(255);
    sprite->runAction(eng::MoveTo::create(0.3f, {(open ? openX : 60) * sx, 720 * sy}));
  }
}

void PlayArea_Video::OpenSetting() { Slide_Settings(true); }

void PlayArea_Video::CloseSetting() { Slide_Settings(false); }

void PlayArea_Video::Gear_Tap() {
  TapSound();
  if (!Setting_Open) {
    Setting_Open = true;
    OpenSetting();
  } else {
    Setting_Open = false;
    CloseSetting();
  }
  Setting_Gear->runAction(ScreenControls::PressPulse(Setting_Gear, 0.2f));
}

void PlayArea_Video::Home_Tap() {
  Setting_Home->setOpacity(254);
  unschedule("TouchOn");
  TouchOff();
  Stop_Spelling();
  eng::Audio::instance().stopAllEffects();
  TapSound();
  Setting_Home->runAction(
      eng::Sequence::make(ScreenControls::PressPulse(Setting_Home, 0.2f), eng::CallFunc::create([this] { Navigate_To_MainScreen(); })));
}

void PlayArea_Video::Navigate_To_MainScreen() {
  ParkVideoPlayer();
  eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, Other_Games::createScene()));
}

void PlayArea_Video::Voice_Tap() {
  Setting_Voice->runAction(ScreenControls::PressPulse(Setting_Voice, 0.2f));
  if (effects == 1) {
    TapSound();
    Setting_Voice->setTexture("setting_bird_micof.png");
    eng::Audio::instance().setEffectsVolume(0.0f);
    effects = 0;
  } else {
    TapSound();
    effects = 1;
    Setting_Voice->setTexture("setting_bird_micon.png");
    eng::Audio::instance().setEffectsVolume(1.0f);
  }
}

void PlayArea_Video::Hint_Tap() {
  TapSound();
  // The back key may close the popup before the bounce is over: then it stays closed.
  Setting_Hint->runAction(eng::Sequence::make(ScreenControls::PressPulse(Setting_Hint, 0.2f), eng::CallFunc::create([this] {
    if (Hint_Open) Show_Hint();
  })));
  Hint_Open = true;
  Disable_All_Button();
}

// ---- The hint popup

void PlayArea_Video::Create_Hint() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const eng::TextHAlign align = LanguageID == 2 ? eng::TextHAlign::Right : eng::TextHAlign::Left;
  Hint_Layer = eng::Layer::create();
  Hint_Layer->setScaleX(0.9f);
  Hint_Layer->setPosition(kHintParking);
  addChild(Hint_Layer, 10000);
  auto picture = [&](const char* file, eng::Vec2 design, float scaleX, float scaleY) {
    eng::Sprite* sprite = MakeSprite(file);
    sprite->setPosition(design.x * sx, design.y * sy);
    sprite->setScale(scaleX, scaleY);
    Hint_Layer->addChild(sprite);
    return sprite;
  };
  auto caption = [&](const char* key, int size, eng::Vec2 design, eng::Size dimensions) {
    eng::Label* label = eng::Label::createWithTTF(ZelMultiLanguageString(key), "GROBOLD.ttf", static_cast<float>(size),
                                                  dimensions, align, eng::TextVAlign::Top);
    if (!label) return label;
    label->setTextColor(kCaptionColour);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(design.x * sx, design.y * sy);
    label->setScale(sx, sy * btn_Scale_Y);
    Hint_Layer->addChild(label);
    return label;
  };
  Hint_Bg = picture("Complete_PopupBg.png", {512, 384}, 1.2f * sx, sy);
  Hint_Panel = picture("Hint_popup.png", {512, 384}, sx, sy);
  Hint_Cartoon_Icon = picture("setting_bird_cartoon.png", {292, 537}, sx, sy * btn_Scale_Y);
  Hint_Cartoon_Text = caption("Cartoon image for animals", 33, {346, 537}, {470, 0});
  Hint_Video_Icon = picture("setting_bird_video.png", {292, 404}, sx, sy * btn_Scale_Y);
  Hint_Video_Text = caption("Real video of animals", 35, {346, 404}, {450, 0});
  Hint_Sound_Icon = picture("setting_bird_soundon.png", {292, 273}, sx, sy * btn_Scale_Y);
  Hint_Sound_Text = caption("Real sounds of animals", 35, {346, 273}, {450, 0});
  Hint_Close = picture("setting_bird_close.png", {789, 632}, sx, sy * btn_Scale_Y);
}

void PlayArea_Video::Show_Hint() {
  if (LanguageID == kEnglish) {
    for (eng::Label* letter : CurrentNameLabels()) letter->pause();
  }
  Hint_Close->setOpacity(255);
  Hint_Open = true;
  Hint_Layer->stopAllActions();
  Hint_Layer->setPosition(0, 0);
}

void PlayArea_Video::Hint_Close_Tap() {
  Hint_Close->setOpacity(254);
  TapSound();
  Hint_Close->stopAllActions();
  Hint_Close->runAction(
      eng::Sequence::make(ScreenControls::PressPulse(Hint_Close, 0.2f), eng::CallFunc::create([this] { Hide_Hint(); })));
}

void PlayArea_Video::Hide_Hint() {
  if (LanguageID == kEnglish) {
    for (eng::Label* letter : CurrentNameLabels()) letter->resume();
  }
  Hint_Open = false;
  Hint_Layer->stopAllActions();
  Hint_Layer->setPosition(kHintParking);
  Enable_All_Button();
  eng::Settings& settings = eng::Settings::instance();
  if (settings.getBool("Hint_On")) {
    settings.setBool("Hint_On", false);
    settings.flush();
    Name_Tap_Ready = false;
    unschedule("reset_NameTap");
    RunOnce("Name_Tap_Effect", 0.5f, &PlayArea_Video::Name_Tap_Effect);
  }
}

// ---- Sharing

void PlayArea_Video::ShowPanelAndButtons(bool show, bool hintItem) {
  for (eng::Node* node : {static_cast<eng::Node*>(Setting_Home), static_cast<eng::Node*>(Setting_Share),
                          static_cast<eng::Node*>(Setting_Voice)})
    node->setVisible(show);
  Setting_Hint->setVisible(hintItem);
  Setting_Gear->setVisible(show);
  for (eng::Menu* menu : {Next_Menu, Prev_Menu, Video_Menu, Cartoon_Menu, RealSound_Menu}) menu->setVisible(show);
}

void PlayArea_Video::Share_Tap() {
  IsShareDone = false;
  Share_On = true;
  Saved_ScaleY = getScaleY();
  eng::Director& director = eng::Director::instance();
  for (eng::Node* node : director.actionManager().pauseAllRunningActions()) {
    // The layer resumes itself; holding it, or the scene above it, would keep it for ever.
    bool above = false;
    for (const eng::Node* n = this; n && !above; n = n->getParent()) above = n == node;
    if (!above) Share_Paused.emplace_back(node);
  }

  for (eng::SkeletonNode* companion : {Boy_Skeleton, Boy_Shadow, Girl_Skeleton, Girl_Shadow}) {
    if (!companion) continue;
    companion->setToSetupPose();
    companion->clearTracks();
  }
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    if (NextPrevCounter == kDonkeyIndex) node->setSlotsToSetupPose();
    else node->setToSetupPose();
    node->clearTracks();
  }

  TouchOff();
  Disable_All_Button();
  TapSound();
  Setting_Share->runAction(ScreenControls::PressPulse(Setting_Share, 0.2f));
  ShowPanelAndButtons(false, false);
  eng::TextureCache::instance().removeAll();

  const eng::Size win = director.getWinSize();
  eng::RenderTexture* picture = eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  setScaleY(1.0f);
  if (picture) {
    picture->setPosition(win.width / 2, win.height / 2);
    picture->begin();
    if (isVideo_On) {
      Video_Still->setTexture(Format("Bird_ScreenShot_%d.png", NextPrevCounter + 1));
      Video_Still->setVisible(true);
    }
    // Like the phone's native view, the video itself is not captured: the
    // still stands in its place. (Node's own flag: the widget stays shown.)
    const bool videoShown = _videoPlayer && _videoPlayer->isVisible();
    if (videoShown) _videoPlayer->eng::Node::setVisible(false);
    picture->visit(this);
    if (videoShown) _videoPlayer->eng::Node::setVisible(true);
    Video_Still->setVisible(false);
    picture->end();
    picture->saveToFile("Image_Save.png");
  }
  RunOnce("Share", 0.15f, &PlayArea_Video::Share);
}

void PlayArea_Video::Share(float) {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  if (_videoPlayer) _videoPlayer->pause();
  Next_Button->setTag(1);
  Prev_Button->setTag(1);
  Next_Button->setOpacity(NextPrevCounter == Animal_Count - 1 ? 0 : 255);
  Prev_Button->setOpacity(NextPrevCounter == 0 ? 0 : 255);
  // A press cut short would leave its button shrunk until the next press.
  for (eng::MenuItemImage* button : {Video_Button, Cartoon_Button}) {
    button->stopAllActions();
    button->setScale(0.85f * sx, sy);
  }
  Prev_Button->setScale(sx, sy * btn_Scale_Y);
  Next_Button->setScale(sx, sy * btn_Scale_Y);
  demoClass::Open_Share_Sheet();
  ShowPanelAndButtons(true, !isVideo_On);
  setScaleY(Saved_ScaleY);
  RunOnce("TouchOn", 0.2f, &PlayArea_Video::TouchOn);
  RunOnce("Enable_All_Button", 0.2f, &PlayArea_Video::Enable_All_Button);
  schedule([this](float dt) { ChangeLabelSelector(dt); }, "ChangeLabelSelector", 0);
}

void PlayArea_Video::ChangeLabelSelector(float) {
  if (!IsShareDone) return;
  resume();
  eng::ActionManager& actions = eng::Director::instance().actionManager();
  for (const auto& child : getChildren()) actions.resumeTarget(child.get());
  for (const eng::RefPtr<eng::Node>& node : Share_Paused) actions.resumeTarget(node.get());
  Share_Paused.clear();
  if (_videoPlayer) _videoPlayer->resume();
  Share_On = false;
  IsShareDone = false;
  RunOnce("TouchOn", 0.2f, &PlayArea_Video::TouchOn);
  RunOnce("Enable_All_Button", 0.2f, &PlayArea_Video::Enable_All_Button);
}

// ---- Touches and the back key

bool PlayArea_Video::onTouchBegan(eng::Touch* touch, eng::Event*) {
  UpdateTouchPoint(touch);
  if (!Touch_Enabled) return false;
  if (Hint_Open) {
    if (TouchHits(Hint_Close) && Hint_Close->getOpacity() == 255) Hint_Close_Tap();
    return true;
  }
  if (Holds(Setting_Gear, Touch_Point)) {
    Gear_Tap();
    return false;
  }
  if (Setting_Open) {
    if (Holds(Setting_Home, Touch_Point) && Setting_Home->getOpacity() == 255) {
      Home_Tap();
      return false;
    }
    if (Holds(Setting_Share, Touch_Point) && RunsNoAction(Setting_Share)) {
      Share_Tap();
      return false;
    }
    if (Holds(Setting_Voice, Touch_Point) && RunsNoAction(Setting_Voice)) {
      Voice_Tap();
      return false;
    }
    if (Holds(Setting_Hint, Touch_Point) && RunsNoAction(Setting_Hint) && Setting_Hint->isVisible()) {
      Hint_Tap();
      return false;
    }
  }
  if (Name_Tap_Ready) Name_Tap();
  const int count = std::min(static_cast<int>(Skeleton_Names.size()), kMaxAnimals);
  for (int i = 0; i < count; ++i) {
    eng::SkeletonNode* animal = Animal_Skeleton[i];
    if (Holds(animal, Touch_Point) && animal->getOpacity() == 255 && Video_Button->getOpacity() == 255) {
      Animal_Tap(i);
      break;
    }
  }
  if (Holds(Girl_Skeleton, Touch_Point) && Girl_Skeleton->getOpacity() == 255) {
    Girl_Tap();
  } else if (Holds(Boy_Skeleton, Touch_Point) && Boy_Skeleton->getOpacity() == 255) {
    Boy_Tap();
  }
  return true;
}

void PlayArea_Video::onKeyReleased(eng::KeyCode, eng::Event*) {
  if (Share_On) return;
  if (Hint_Open) {
    Hide_Hint();
    return;
  }
  if (getChildByTag(kPopupTag)) {
    removeChildByTag(kPopupTag, true);
    return;
  }
  Disable_All_Button();
  Touch_Enabled = false;
  ParkVideoPlayer();
  TouchOff();
  Stop_Spelling();
  eng::Audio::instance().stopAllEffects();
  eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, Other_Games::createScene()));
  eng::logLine("keyback PlayArea: to the category screen");
}
