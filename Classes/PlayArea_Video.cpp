// PlayArea_Video: creation, the catalogue, the animals and the companions.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

namespace {

// The frame's z-order: added after the frame, the video lies over its inside.
constexpr int kVideoZOrder = 2;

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
    // The test sees the lower-case form, but the stored spelling is kept: setAnimation and
    // addAnimation are given it, and Companion_Tap builds a sound file name from it.
    if (keep(Lower(name))) out.push_back(name);
  }
  return out;
}

// A uniform pick; nullptr when there is nothing to pick from.
const std::string* PickRandom(const std::vector<std::string>& candidates) {
  if (candidates.empty()) return nullptr;
  // The pointer leads into `candidates`, so the caller's vector must stay alive and unchanged
  // while the result is in use.
  return &candidates[eng::Random::instance().next32() % candidates.size()];
}

// Track 0 is empty, or what it plays has nothing queued behind it.
bool WantsQueuedAnimation(const eng::SkeletonNode* skeleton) {
  const eng::TrackEntry* current = skeleton->getCurrent(0);
  return !current || !current->next();
}

// The idle animations go through here: played once, not looped, behind whatever track 0 holds. The
// shadow gets the same name so that it moves with its figure; a shadow that failed to load is
// skipped.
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
  for (const char* base : {"girl_Shadow", "girl", "boy_Shadow", "boy"})
    files.push_back(FigureFiles(base, kCompanionScale));
  const float mean = DesignScaleMean();
  // Each row gives two requests with the scale that Set_Animation_Name later stores for it,
  // row.scaleFactor times the mean design scale; a change to one formula has to be made in the
  // other.
  for (const CatalogueRow& row : kCatalogue) {
    const std::string base = row.skeleton;
    files.push_back(FigureFiles(base + "_Shadow", row.scaleFactor * mean));
    files.push_back(FigureFiles(base, row.scaleFactor * mean));
  }
  eng::prefetchSkeletonData(files);
  // And the board's, the buttons' and the hint's own pictures.
  eng::TextureCache::instance().prefetch(
      {"RV_BG_i-pad.png", "RV_stand.png", "RV_popup.png", "RV_board.png", "RV_board_Frame.png", "Bird_ScreenShot_1.png",
       "setting_bird_next.png", "setting_bird_pre.png", "setting_bird_video.png", "setting_bird_cartoon.png",
       "setting_bird_soundon.png", "setting_bird_setting.png", "setting_bird_menu.png", "setting_bird_share.png",
       "setting_bird_micon.png", "Setting_hint.png", "Complete_PopupBg.png", "Hint_popup.png",
       "setting_bird_close.png"});
}

}  // namespace

eng::Scene* PlayArea_Video::createScene() { return CreateScreenScene<PlayArea_Video>(); }

PlayArea_Video* PlayArea_Video::create() { return CreateScreen<PlayArea_Video>(); }

PlayArea_Video::~PlayArea_Video() {
  // The widget goes with this screen; the shared pointer must not outlive it.
  if (_videoPlayer && _videoPlayer->getParent() == this) _videoPlayer = nullptr;
}

// The order of the steps matters. The catalogue tables are filled before Create_Animation reads
// them, and the hint layer is built before Show_Hint can move it. Without Hint_On the name effect
// starts after 0.5 s; with it the popup comes first and Hide_Hint starts the effect.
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
  // Positions are given on a 1024 by 768 design board and scaled per axis: with sx = 1.25 the
  // design x of 512 lands at 640.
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
  // The still is a child of the frame, so its position is in the frame's own coordinates and it is
  // drawn only while the frame is visible too.
  Video_Still->setPosition(frameSize.width / 2, frameSize.height / 2);
  Video_Frame->addChild(Video_Still, 0);
  Video_Still->setVisible(false);

  // Gives null and adds nothing when the files do not load, so users of the four pointers test
  // them. The first animation plays once; GirlBoy_Idle_Expression queues what follows.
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
  // The negative x scale mirrors the girl. Each shadow is added before its figure at the same
  // z-order, so the figure is drawn over it.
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

// The three lists run in parallel, one entry per catalogue row at the same index. The rows are
// appended, so a second call would double the catalogue.
void PlayArea_Video::Set_Animation_Name() {
  const float sx = DesignScaleX(), sy = DesignScaleY(), mean = DesignScaleMean();
  for (const CatalogueRow& row : kCatalogue) {
    Skeleton_Names.push_back(row.skeleton);
    Skeleton_Scales.push_back(row.scaleFactor * mean);
    Animal_Positions.push_back({row.position.x * sx, row.position.y * sy});
  }
  Animal_Count = static_cast<int>(Skeleton_Names.size());
}

// Every pair is built up front with opacity 0, then the chosen one is made opaque. The start page
// is clamped: with fourteen rows a Selected_Character of 20 gives page 13. An empty catalogue
// gives 0, because max(0, -1) keeps the clamp's upper bound from falling below its lower one.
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
      // Takes 15 percent off the width: a scale of 1.0 becomes 1.0 - 0.15 = 0.85. The height is
      // unchanged.
      if (node) node->setScaleX(node->getScaleX() - node->getScaleX() * 15 / 100);
    }
  }
  // An index outside the catalogue would read past the animals.
  NextPrevCounter = std::clamp(Selected_Character, 0, std::max(0, count - 1));
  if (eng::SkeletonNode* animal = CurrentAnimal()) animal->setOpacity(255);
  if (eng::SkeletonNode* shadow = CurrentShadow()) shadow->setOpacity(255);
  schedule([this](float dt) { Play_idle_Animation(dt); }, "Play_idle_Animation", 0);
}

// Queues one random idle whenever nothing waits behind the current animation, so a tap reaction
// runs to its end and then passes into an idle. During a share it stays out: Share_Tap has cleared
// the tracks for the picture, and an empty track would be filled again at once.
void PlayArea_Video::Play_idle_Animation(float) {
  if (Share_On) return;
  eng::SkeletonNode* animal = CurrentAnimal();
  if (!animal || !WantsQueuedAnimation(animal)) return;
  auto idles = AnimationsWhere(animal, [](const std::string& n) { return n.find("idle") != std::string::npos; });
  if (const std::string* pick = PickRandom(idles)) QueueOnTrack0(animal, CurrentShadow(), *pick);
}

// Unlike the animals' idles these are chosen by exclusion: whatever the list does not name may
// play. "clap_happy" matches none of the words and can come up for the girl between taps, while
// the boy's names with "happy" are kept for Boy_Tap.
void PlayArea_Video::GirlBoy_Idle_Expression(float) {
  if (Share_On) return;
  auto idleExpression = [](eng::SkeletonNode* figure, eng::SkeletonNode* shadow, bool boy) {
    if (!figure || !WantsQueuedAnimation(figure)) return;
    auto names = AnimationsWhere(figure, [boy](const std::string& n) {
      if (ContainsAny(n, {"Dance", "jump", "walk", "cute_smile", "Down_cross_left_talk", "Down_cross_left"}))
        return false;
      return !(boy && ContainsAny(n, {"Happy"}));
    });
    if (const std::string* pick = PickRandom(names)) QueueOnTrack0(figure, shadow, *pick);
  };
  idleExpression(Girl_Skeleton, Girl_Shadow, false);
  idleExpression(Boy_Skeleton, Boy_Shadow, true);
}

// The poses follow `index` but the sound follows NextPrevCounter, so the two have to agree. A tap
// closes the Name_Tap_Ready gate and schedules reset_NameTap for 1.3 s later.
void PlayArea_Video::Animal_Tap(int index) {
  if (!Name_Tap_Ready) return;
  eng::SkeletonNode* animal = Animal_Skeleton[index];
  if (!animal) return;
  Name_Tap_Ready = false;
  unschedule("reset_NameTap");
  RunOnce("reset_NameTap", 1.3f, &PlayArea_Video::reset_NameTap);
  // 254 looks like full opacity yet differs from 255 in a comparison; the delayed fade brings it
  // back after 3 s.
  animal->setOpacity(254);
  animal->runAction(DelayThenFadeIn(3.0f, 0));
  auto taps = AnimationsWhere(animal, [](const std::string& n) { return n.find("tap") != std::string::npos; });
  if (const std::string* pick = PickRandom(taps)) {
    SetFromSetupPose(animal, *pick);
    SetFromSetupPose(Animal_Shadow[index], *pick);
  }
  // Sound files are counted from 1: page 0 plays Bird_Name_1.mp3. It plays even when no tap
  // animation was found.
  eng::Audio::instance().playEffect(Format("Bird_Name_%d.mp3", NextPrevCounter + 1), false, 1.0f, 0.0f, 1.0f);
}

// `figure` must not be null, which Girl_Tap and Boy_Tap check; the shadow may be. `words` must be
// in lower case, as they are compared with lowered names. `soundFormat` needs exactly one %s.
void PlayArea_Video::Companion_Tap(eng::SkeletonNode* figure, eng::SkeletonNode* shadow,
                                   const std::vector<std::string>& words, const char* soundFormat) {
  figure->stopAllActions();
  figure->setOpacity(254);
  figure->runAction(DelayThenFadeIn(2.0f, 0));
  auto reactions = AnimationsWhere(figure, [&words](const std::string& n) {
    return std::any_of(words.begin(), words.end(),
                       [&n](const std::string& w) { return n.find(w) != std::string::npos; });
  });
  const std::string* pick = PickRandom(reactions);
  if (!pick) return;
  SetFromSetupPose(figure, *pick);
  SetFromSetupPose(shadow, *pick);
  char file[128];
  // The name goes in with its stored spelling: "say_yes" with "Girl_%s.mp3" gives
  // Girl_say_yes.mp3, so a renamed animation needs a renamed sound. Output longer than 127
  // characters is cut.
  std::snprintf(file, sizeof file, soundFormat, pick->c_str());
  eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void PlayArea_Video::Girl_Tap() {
  if (Girl_Skeleton) Companion_Tap(Girl_Skeleton, Girl_Shadow, {"clap_happy", "say_yes", "cute_smile"}, "Girl_%s.mp3");
}

void PlayArea_Video::Boy_Tap() {
  if (Boy_Skeleton) Companion_Tap(Boy_Skeleton, Boy_Shadow, {"happy", "say_yes", "cute_smile"}, "Boy_%s.mp3");
}
