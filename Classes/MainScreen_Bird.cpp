/*
 * Builds the main menu and runs it: scenery, buttons, the title, and a parrot and a camel that
 * each move together with a shadow skeleton. init() creates everything with buttons and touches
 * off, and named timers switch them on and start sound and host popups. A node's opacity doubles
 * as its busy mark: a tap counts only at exactly 255, reactions lower it by a few steps, and a
 * closing FadeIn makes the node ready again. Action_Play shuts all input off before it leaves the
 * screen.
 */
#include "MainScreen_Bird.h"

#include <string>
#include <vector>

#include "DesignScale.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "ScreenChange.h"
#include "ScreenControls.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "core/actions/action.h"
#include "core/director/director.h"
#include "core/scene/menu.h"
#include "core/scene/sprite.h"
#include "demoClass.h"
#include "particles/particle_system.h"
#include "render/texture.h"
#include "skeleton/skeleton_node.h"

namespace {

const eng::SkeletonFiles kParrot{"Parrot.json", "Parrot.atlas", 1.0f};
const eng::SkeletonFiles kParrotShadow{"Parrot_Shadow.json", "Parrot_Shadow.atlas", 1.0f};
const eng::SkeletonFiles kCamel{"Camel_Cutting_PSD.json", "Camel_Cutting_PSD.atlas", 1.0f};
const eng::SkeletonFiles kCamelShadow{"Camel_Cutting_PSD_Shadow.json", "Camel_Cutting_PSD_Shadow.atlas", 1.0f};

// The title stands one step above the button shadows, which share the order below.
constexpr int kTitleZOrder = 20;
constexpr int kShadowZOrder = 19;
// Puts the burst above everything added here, and above the language popup's 500 as well.
constexpr int kPlayParticleZOrder = 1000;
// In design units, 376 past the right edge of the 1024-wide design.
constexpr float kCloudEndX = 1400;

void playEffect(const char* file) { eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// A figure and its shadow take every animation command together.
void setOnBoth(eng::SkeletonNode* figure, eng::SkeletonNode* shadow, int track, const char* name) {
  // Figure and shadow are tested separately, because either skeleton may be missing without the
  // other.
  if (figure) figure->setAnimation(track, name, false);
  if (shadow) shadow->setAnimation(track, name, false);
}

void addOnBoth(eng::SkeletonNode* figure, eng::SkeletonNode* shadow, int track, const char* name) {
  if (figure) figure->addAnimation(track, name, false, 0);
  if (shadow) shadow->addAnimation(track, name, false, 0);
}

// Entries waiting behind the current one on a track.
int queuedBehind(const eng::SkeletonNode* figure, int track) {
  // The entry now playing is not counted: "Tap_3" with "Down" and "Idle" behind it gives 2, and an
  // empty track gives 0. The figure must not be null.
  int n = 0;
  for (const eng::TrackEntry* e = figure->getCurrent(track); e && e->next(); e = e->next()) ++n;
  return n;
}

// The idle expression of one figure: an expression, then "Idle", queued on
// track 1 behind whatever it still has to play.
void idleExpression(eng::SkeletonNode* figure, eng::SkeletonNode* shadow) {
  if (!figure) return;
  const eng::TrackEntry* entry = figure->getCurrent(0);
  // Something is still lined up on track 0, so the figure is left alone this time.
  if (entry && entry->next()) return;
  // Without this limit the timer would add entries faster than a slow track plays them. As the
  // test comes before a pair is added, the number waiting can pass the limit by one at most.
  if (queuedBehind(figure, 1) >= MainScreen_Bird::kMaxQueuedExpressions) return;
  // "Down" is listed twice, so it comes up about two times in five and the others once in five.
  static const char* const kExpressions[5] = {"Down", "Left", "Right", "Down", "Idle_EB"};
  const char* expression = kExpressions[eng::Random::instance().next32() % 5];
  addOnBoth(figure, shadow, 1, expression);
  addOnBoth(figure, shadow, 1, "Idle");
}

// A tap on a figure: "Tap_1" with its sound or "Tap_2" without, then "Idle".
void tapAnimation(eng::SkeletonNode* figure, eng::SkeletonNode* shadow, const char* sound) {
  // The low two bits plus 1 give 1 to 4. The odd values pick "Tap_1" and the even ones "Tap_2", an
  // even chance for each.
  const unsigned r = (eng::Random::instance().next32() & 3u) + 1;
  // Drops what is playing and queued, so the reaction starts at once rather than after waiting
  // expressions.
  if (figure) figure->clearTracks();
  if (shadow) shadow->clearTracks();
  if (r == 1 || r == 3) {
    setOnBoth(figure, shadow, 1, "Tap_1");
    playEffect(sound);
  } else {
    setOnBoth(figure, shadow, 1, "Tap_2");
  }
  addOnBoth(figure, shadow, 1, "Idle");
}

// The figure's animation that its file lists second, played once at entry.
void playSecondAnimation(eng::SkeletonNode* node) {
  if (!node) return;
  std::vector<std::string> names = node->animationNames();
  // A file with fewer than two animations leaves the node as it is.
  if (names.size() >= 2) node->setAnimation(0, names[1], false);
}

// A switch's press: the click, the flag flipped (0 turns on, anything else
// off), the picture to match and the press pulse. Returns whether it is on.
bool flipSwitch(int& flag, eng::MenuItemImage* button, const char* onPicture, const char* offPicture) {
  playEffect("otherbutton.mp3");
  // Picture, flag and return value all follow from this one test: 0 becomes 1 and reports true,
  // while 1 or any other value becomes 0 and reports false.
  const bool on = flag == 0;
  flag = on ? 1 : 0;
  if (button) {
    const char* picture = on ? onPicture : offPicture;
    button->setNormalImage(picture);
    button->setSelectedImage(picture);
    button->runAction(ScreenControls::PressPulse(button));
  }
  return on;
}

bool answersTap(const eng::Node* node, eng::Vec2 point) {
  // The opacity test is what makes a node ignore taps while it is busy; 250 or 254 looks almost
  // the same as 255 but fails here.
  return node && node->getOpacity() == 255 && node->getBoundingBox().containsPoint(point);
}

}  // namespace

eng::Scene* MainScreen_Bird::createScene() { return CreateScreenScene<MainScreen_Bird>(); }

MainScreen_Bird* MainScreen_Bird::create() { return CreateScreen<MainScreen_Bird>(); }

MainScreen_Bird::~MainScreen_Bird() = default;

bool MainScreen_Bird::init() {
  if (!ScreenLayer::init()) return false;

  if (GoogleAnalytics* analytics = GoogleAnalytics::create()) {
    addChild(analytics);
    analytics->call_google_analytics("MRBT : MainScreen");
  }
  WhichView = 1;
  isMainScreen = true;

  eng::Audio& audio = eng::Audio::instance();
  audio.stopAllEffects();
  // Has to run before the first sprite of this screen is made, or the cache would lose the
  // textures just loaded.
  eng::TextureCache::instance().removeAll();
  // The parrot and the camel are read on worker threads while the scenery is built.
  eng::prefetchSkeletonData({kParrot, kParrotShadow, kCamel, kCamelShadow});

  // Action_Play cancels this timer by its name, so the string must stay the same in both places.
  scheduleOnce([this](float dt) { Show_More(dt); }, 1.8f, "Show_More");
  scheduleOnce([this](float dt) { Show_CustomPopup(dt); }, 1.7f, "Show_CustomPopup");

  audio.stopMusic(false);
  // The music starts silent and Start_BG raises it after 0.8 s if the switch is on. It runs even
  // when the switch is off, which is why the sound button needs to change only the volume.
  audio.playMusic("MAIN SCREEN.mp3", true);
  audio.setMusicVolume(0);
  scheduleOnce([this](float dt) { Start_BG(dt); }, 0.8f, "Start_BG");

  Selected_Character = 0;
  I5_Width = 0;

  // The order of these calls also decides which of the nodes with equal z-order is drawn later:
  // background, sun and clouds come before the figures.
  Create_Scenery();
  Create_Buttons();
  Create_Title();
  Create_Characters();

  schedule([this](float dt) { Bird_Idle_Expression(dt); }, "Bird_Idle_Expression", 4.0f);
  // The 6 s start delay shifts the camel against the parrot: both repeat every 4 s, but half a
  // period apart, so they do not change expression on the same beat.
  schedule([this](float dt) { camel_Random_Anim(dt); }, "camel_Random_Anim", 4.0f, eng::Scheduler::kRepeatForever,
           6.0f);

  // These replace the x-scales given at creation and leave the y-scales alone. The camel becomes
  // 0.3 wide and 0.35 high; the parrot's negative value mirrors it, together with the shadow that
  // is its child. Title_Reaction ends on the same title scale, so the two have to be changed
  // together.
  if (Title_Sprite) Title_Sprite->setScaleX(0.9f * DesignScaleX());
  if (Camel_Skeleton) Camel_Skeleton->setScaleX(0.3f);
  if (Parrot_Skeleton) Parrot_Skeleton->setScaleX(-0.18f);

  RegisterTouchHandlers();

  // Nothing answers while the screen settles: touches and the back key come on after 1 s, the
  // buttons after 1.8 s.
  All_btn_off();
  TouchOff();
  scheduleOnce([this](float dt) { TouchOn(dt); }, 1.0f, "TouchOn");
  scheduleOnce([this](float) { All_btn_On(); }, 1.8f, "All_btn_On");
  scheduleOnce([this](float dt) { FirstTime_Title(dt); }, 0.5f, "FirstTime_Title");

  // Keeps the title from answering taps until FirstTime_Title has run its course, about 0.5 + 2.8
  // = 3.3 s after creation.
  if (Title_Sprite) Title_Sprite->setOpacity(254);

  FinishScreenCreation();
  return true;
}

void MainScreen_Bird::Create_Scenery() {
  const float sx = DesignScaleX(), sy = DesignScaleY();

  Bg_Sprite = eng::Sprite::create("main_Desert_Animal_Bg.png");
  if (Bg_Sprite) {
    // The centre of the 1024 x 768 design, brought to the window by the two factors.
    Bg_Sprite->setPosition(512 * sx, 384 * sy);
    Bg_Sprite->setScale(sx, sy);
    addChild(Bg_Sprite, 0);
  }

  Sky_Particle = eng::ParticleSystem::create("SkyParticle.plist");
  if (Sky_Particle) {
    Sky_Particle->setPosition(512 * sx, 961 * sy);
    Sky_Particle->setScale(sx, sy);
    addChild(Sky_Particle, 1);
  }

  Sun_Sprite = eng::Sprite::create("Level_sun (1).png");
  if (Sun_Sprite) {
    Sun_Sprite->setPosition(880 * sx, 670 * sy);
    // One factor for both axes keeps the sun round where the background is stretched. Sun_Reaction
    // returns to the same 1.5.
    Sun_Sprite->setScale(1.5f * DesignScaleMean());
    addChild(Sun_Sprite, 0);
    sun_EyeBlink_Anim();
  }

  struct Cloud {
    float x, y, seconds;
  };
  // Start position in design units and crossing time. All start left of the screen and end at
  // 1400, so the pace differs: 1700 units in 15 s is about 113 a second, 2200 in 25 s is 88.
  static const Cloud kClouds[5] = {{-300, 650, 15}, {-300, 450, 15}, {-600, 550, 20}, {-800, 650, 25}, {-800, 450, 25}};
  for (int i = 1; i <= 5; ++i) {
    eng::Sprite* cloud = eng::Sprite::create("main_cloud.png");
    // Slots are counted from 1 while the table starts at 0, hence the i - 1 below.
    Cloud_Sprite[i] = cloud;
    if (!cloud) continue;
    addChild(cloud, 0);
    const Cloud& c = kClouds[i - 1];
    const eng::Vec2 start{c.x * sx, c.y * sy};
    cloud->setPosition(start);
    cloud->setScale(sx, sy);
    // Each cloud crosses once; the move of zero duration then puts it back at its start, out of
    // sight, where it stays.
    cloud->runAction(
        eng::Sequence::make(eng::MoveTo::create(c.seconds, {kCloudEndX * sx, start.y}), eng::MoveTo::create(0, start)));
  }
}

void MainScreen_Bird::Create_Title() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  // The language is part of the picture's name: id 13 loads "main_bird_Title_13.png". It is read
  // only here, so a new language needs a new main screen, which is what the language popup brings
  // about.
  Title_Sprite = eng::Sprite::create("main_bird_Title_" + std::to_string(LanguageID) + ".png");
  if (!Title_Sprite) return;
  Title_Sprite->setPosition(516 * sx, 359 * sy);
  // Anchored at the middle of its lower edge, so scaling makes the title grow upwards from its
  // base.
  Title_Sprite->setAnchorPoint({0.5f, 0});
  Title_Sprite->setScale(sx, sy);
  addChild(Title_Sprite, kTitleZOrder);
  // Between 2 and 7 s, drawn once: every round of the loop waits equally long. The jump has no
  // offset, so the title lands where it started and does not drift.
  const float d = 2.0f + 5.0f * eng::Random::instance().fraction();
  Title_Sprite->runAction(eng::RepeatForever::create(
      eng::Sequence::make(eng::DelayTime::create(d), eng::JumpBy::create(2.0f, {0, 0}, 10.0f, 2))));
}

void MainScreen_Bird::Create_Characters() {
  const float sx = DesignScaleX(), sy = DesignScaleY();

  Parrot_Skeleton = eng::SkeletonNode::create(kParrot);
  Parrot_Shadow = eng::SkeletonNode::create(kParrotShadow);
  if (Parrot_Skeleton) {
    // Starts left of the screen and moves to its place within 5 s.
    Parrot_Skeleton->setPosition(-110 * sx, 270 * sy);
    Parrot_Skeleton->setScale(0.2f);
    addChild(Parrot_Skeleton, 0);
    playSecondAnimation(Parrot_Skeleton);
    playSecondAnimation(Parrot_Shadow);
    if (Parrot_Shadow) {
      // As a child at z-order -1 the shadow is drawn behind its figure and follows its position,
      // scale and mirroring without actions of its own.
      Parrot_Skeleton->addChild(Parrot_Shadow, -1);
      Parrot_Shadow->setPosition(0, -5);
    }
    // Busy during the walk: the 5 s move and the 0.1 s fade have to end before the parrot answers
    // a tap.
    Parrot_Skeleton->setOpacity(250);
    setOnBoth(Parrot_Shadow, Parrot_Skeleton, 1, "Tap_3");
    // With the one set above, "Tap_3" plays five times in a row, on the track that idle
    // expressions are queued on too.
    for (int i = 0; i < 4; ++i) addOnBoth(Parrot_Shadow, Parrot_Skeleton, 1, "Tap_3");
    Parrot_Skeleton->runAction(
        eng::Sequence::make(eng::MoveTo::create(5.0f, {110 * sx, 70 * sy}), eng::FadeIn::create(0.1f)));
  } else {
    Parrot_Shadow = nullptr;  // nothing to stand under
  }

  Camel_Skeleton = eng::SkeletonNode::create(kCamel);
  Camel_Shadow = eng::SkeletonNode::create(kCamelShadow);
  if (Camel_Skeleton) {
    // Starts right of the 1024-wide design and moves 500 units to the left in 5 s, at an unchanged
    // height.
    Camel_Skeleton->setPosition(1381 * sx, 85 * sy);
    Camel_Skeleton->setScale(0.35f);
    addChild(Camel_Skeleton, 0);
    if (Camel_Shadow) {
      Camel_Skeleton->addChild(Camel_Shadow, -1);
      Camel_Shadow->setPosition(0, -5);
    }
    // As with the parrot, taps are ignored until the move and the fade are over.
    Camel_Skeleton->setOpacity(250);
    setOnBoth(Camel_Shadow, Camel_Skeleton, 1, "Tap_3");
    addOnBoth(Camel_Shadow, Camel_Skeleton, 1, "Tap_3");
    Camel_Skeleton->runAction(
        eng::Sequence::make(eng::MoveTo::create(5.0f, {881 * sx, 85 * sy}), eng::FadeIn::create(0.1f)));
  } else {
    // Without its figure the shadow was never added to the screen; clearing the pointer keeps
    // later animation commands away from it.
    Camel_Shadow = nullptr;
  }
}

// ---- ambient and character animations ---------------------------------------

void MainScreen_Bird::sun_EyeBlink_Anim(float) {
  if (!Sun_Sprite) return;
  // Two seconds of rest, then two frames of 0.2 s, for ever. A loop already running must be
  // stopped before this is called again, or two would change the picture in turn.
  Sun_Sprite->runAction(eng::RepeatForever::create(eng::Sequence::make(
      eng::DelayTime::create(2.0f), eng::Animate::create({"Level_sun (2).png", "Level_sun (1).png"}, 0.2f))));
}

void MainScreen_Bird::Bird_Idle_Expression(float) { idleExpression(Parrot_Skeleton, Parrot_Shadow); }

void MainScreen_Bird::camel_Random_Anim(float) { idleExpression(Camel_Skeleton, Camel_Shadow); }

void MainScreen_Bird::bird_Tap_Anim() { tapAnimation(Parrot_Skeleton, Parrot_Shadow, "BIRD TAP 3.mp3"); }

void MainScreen_Bird::camel_Tap_Anim() { tapAnimation(Camel_Skeleton, Camel_Shadow, "Camel_Tap_1.mp3"); }

// ---- buttons --------------------------------------------------------------------

void MainScreen_Bird::Create_Buttons() {
  const float sx = DesignScaleX(), sy = DesignScaleY(), mean = DesignScaleMean();
  // Takes design coordinates and sets the anchor to the middle of the lower edge, so a button
  // keeps its foot in place when its height changes. A button that could not be made is passed
  // over.
  auto place = [&](eng::MenuItemImage* button, float x, float y) {
    if (!button) return;
    button->setAnchorPoint({0.5f, 0});
    button->setScale(sx, sy * btn_Scale_Y);
    button->setPosition(x * sx, y * sy);
  };

  Sound_Button = ScreenControls::AddButton(
      this, music == 1 ? "main_soundon.png" : "main_soundof.png", [this] { Action_Sound_BG(); }, Sound_Menu);
  place(Sound_Button, 690, 34);
  {
    // Gives a pause of 1 to 5 s, chosen once for this button; the number is drawn even if the
    // button is missing.
    const float u = eng::Random::instance().fraction();
    if (Sound_Button) {
      const float bx = Sound_Button->getScaleX(), by = Sound_Button->getScaleY();
      eng::Sequence* dip =
          eng::Sequence::make(eng::ScaleTo::create(0.2f, bx, by - 0.1f), eng::ScaleTo::create(0.2f, bx, by));
      Sound_Button->runAction(eng::RepeatForever::create(
          eng::Sequence::make(eng::DelayTime::create(1.0f + 4.0f * u), eng::Repeat::create(dip, 2))));
    }
  }

  Sound_Shadow = eng::Sprite::create("Main_Bird_play_Shadow.png");
  if (Sound_Shadow) {
    Sound_Shadow->setPosition(690 * sx, 40 * sy);
    Sound_Shadow->setScale(0.5f * mean);
    addChild(Sound_Shadow, kShadowZOrder);
  }

  Multi_Button = ScreenControls::AddButton(
      this, "setting_bird_multi.png", [this] { Action_Multi(); }, Multi_Menu);
  place(Multi_Button, 50, 640);
  // The hop moves the menu, not the button inside it, so it does not interfere with the press
  // pulse that runs on the button.
  Multi_Menu->runAction(ScreenControls::HopForever(ScreenControls::IdleDelay()));

  Voice_Button = ScreenControls::AddButton(
      this, effects == 0 ? "setting_bird_micof.png" : "setting_bird_micon.png", [this] { Action_Sound_Vocal(); },
      Voice_Menu);
  place(Voice_Button, 150, 640);
  Voice_Menu->runAction(ScreenControls::HopForever(ScreenControls::IdleDelay()));

  Play_Button = ScreenControls::AddButton(
      this, "main_play.png", [this] { Action_Play(); }, Play_Menu);
  place(Play_Button, 505, 94);
  // Drawn once and given to both the button's hop and its shadow's pulse; two separate draws would
  // let the pair fall out of step.
  const float d = ScreenControls::IdleDelay();
  Play_Menu->runAction(ScreenControls::HopForever(d));

  Play_Shadow = eng::Sprite::create("Main_Bird_play_Shadow.png");
  if (Play_Shadow) {
    Play_Shadow->setPosition(506 * sx, 105 * sy);
    Play_Shadow->setScale(0.8f * mean);
    addChild(Play_Shadow, kShadowZOrder);
    // One pulse takes 0.5 + 0.5 = 1 s and is repeated twice after each pause.
    eng::Sequence* pulse =
        eng::Sequence::make(eng::ScaleTo::create(0.5f, 0.95f * mean), eng::ScaleTo::create(0.5f, 1.0f * mean));
    Play_Shadow->runAction(
        eng::RepeatForever::create(eng::Sequence::make(eng::DelayTime::create(d), eng::Repeat::create(pulse, 2))));
  }

  for (eng::MenuItemImage* button : {Sound_Button, Multi_Button, Voice_Button, Play_Button}) {
    if (button) button->setScale(0.85f * sx, sy);
  }
}

void MainScreen_Bird::Action_Sound_BG() {
  const bool on = flipSwitch(music, Sound_Button, "main_soundon.png", "main_soundof.png");
  // Only the volume changes; the track itself plays on, so switching back on resumes in mid-tune.
  eng::Audio::instance().setMusicVolume(on ? 1.0f : 0.0f);
}

void MainScreen_Bird::Action_Sound_Vocal() {
  // The click plays at the volume from before the switch.
  const bool on = flipSwitch(effects, Voice_Button, "setting_bird_micon.png", "setting_bird_micof.png");
  eng::Audio::instance().setEffectsVolume(on ? 1.0f : 0.0f);
}

void MainScreen_Bird::Action_Multi() {
  // The shared helper knows nothing of this screen's menus, so it gets one callback to switch them
  // on or off and another to open the popup.
  ScreenControls::LanguageButtonPressed(
      this, Multi_Button, [this](bool on) { on ? All_btn_On() : All_btn_off(); }, [this] { Multi_Open(); });
}

void MainScreen_Bird::Multi_Open() { LanguageSelection::OpenOver(this); }

void MainScreen_Bird::Action_Play() {
  // Buttons and free touches have separate switches, and both must go off, or a second tap could
  // start the exit again or set off a figure.
  All_btn_off();
  TouchOff();
  playEffect("PARTICLE 1.mp3");
  // A pending Show_More would otherwise bring back the host button that the next line hides.
  unschedule("Show_More");
  demoClass::ZELPromotion_HideMoreButton();
  if (Play_Button) {
    // The scene change hangs on the button's own action: after the pulse come 0.5 s of delay and
    // then Navigate(). Stopping the button's actions would cancel it.
    Play_Button->runAction(ScreenControls::PressPulse(
        Play_Button, {eng::DelayTime::create(0.5f), eng::CallFunc::create([this] { Navigate(); })}));
  }
  if (eng::ParticleSystem* burst = eng::ParticleSystem::create("play_particle.plist")) {
    burst->setScale(DesignScaleMean());
    burst->setPosition(503 * DesignScaleX(), 209 * DesignScaleY());
    addChild(burst, kPlayParticleZOrder);
  }
}

void MainScreen_Bird::Navigate() { ScreenChange::FadeTo(AppScreen::Other_Games); }

void MainScreen_Bird::All_btn_off() {
  for (eng::Menu* menu : {Multi_Menu, Play_Menu, Sound_Menu, Voice_Menu}) {
    // A menu may be missing, so each is tested; the shadows, title and figures are not affected.
    if (menu) menu->setEnabled(false);
  }
}

void MainScreen_Bird::All_btn_On() {
  for (eng::Menu* menu : {Multi_Menu, Play_Menu, Sound_Menu, Voice_Menu}) {
    if (menu) menu->setEnabled(true);
  }
}

// ---- once after creation -----------------------------------------------------------

void MainScreen_Bird::FirstTime_Title(float) {
  // Played even when the title picture is missing.
  playEffect("MIRABELT .mp3");
  if (!Title_Sprite) return;
  Title_Sprite->setOpacity(254);
  // A FadeIn of zero length sets the opacity to 255 in one step, which opens the title to taps
  // after 2.8 s.
  Title_Sprite->runAction(eng::Sequence::make(eng::DelayTime::create(2.8f), eng::FadeIn::create(0)));
}

void MainScreen_Bird::Start_BG(float) {
  // Leaves the music at volume 0 when the switch is off.
  if (music != 0) eng::Audio::instance().setMusicVolume(1.0f);
}

void MainScreen_Bird::Show_CustomPopup(float) { demoClass::ZELPromotion_ShowHomeScreenPopup(true); }

void MainScreen_Bird::Show_More(float) { demoClass::ZELPromotion_ShowMoreButton(); }

// ---- touches and keys ----------------------------------------------------------------

bool MainScreen_Bird::onTouchBegan(eng::Touch* touch, eng::Event*) {
  // Updated before the test below, so the last touch point is known even while touches are off.
  UpdateTouchPoint(touch);
  if (!Touch_Enabled) return false;
  // The first match wins, in the order title, sun, camel, parrot, so a tap where two of them
  // overlap sets off just one reaction. The touch is claimed even when it hits none.
  if (answersTap(Title_Sprite, Touch_Point)) {
    Title_Reaction();
  } else if (answersTap(Sun_Sprite, Touch_Point)) {
    Sun_Reaction();
  } else if (answersTap(Camel_Skeleton, Touch_Point)) {
    Hold_Busy(Camel_Skeleton);
    camel_Tap_Anim();
  } else if (answersTap(Parrot_Skeleton, Touch_Point)) {
    Hold_Busy(Parrot_Skeleton);
    bird_Tap_Anim();
  }
  return true;
}

void MainScreen_Bird::Title_Reaction() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  playEffect("MIRABELT .mp3");
  // Busy for 0.5 + 0.6 + 0.5 + 2.0 = 3.6 s. The moves of +30, -60 and +30 add up to zero, so
  // repeated taps do not shift the title.
  Title_Sprite->setOpacity(254);
  Title_Sprite->runAction(eng::Sequence::make(
      eng::Spawn::make(eng::MoveBy::create(0.5f, {0, 30}), eng::ScaleTo::create(0.5f, 0.8f * sx, 0.8f * sy)),
      eng::MoveBy::create(0.6f, {0, -60}),
      eng::Spawn::make(eng::MoveBy::create(0.5f, {0, 30}), eng::ScaleTo::create(0.5f, 0.9f * sx, sy)),
      eng::DelayTime::create(2.0f), eng::FadeIn::create(0)));
}

void MainScreen_Bird::Sun_Reaction() {
  const float mean = DesignScaleMean();
  // Ends the blink loop, which would otherwise change the picture during the reaction. It has to
  // come before the new actions, or it would stop them too.
  Sun_Sprite->stopAllActions();
  Sun_Sprite->runAction(eng::Animate::create({"Level_sun (3).png", "Level_sun (1).png"}, 0.2f));
  Sun_Sprite->runAction(
      eng::Sequence::make(eng::ScaleTo::create(0.3f, 1.6f * mean), eng::ScaleTo::create(0.3f, 1.5f * mean)));
  Sun_Sprite->setOpacity(250);
  // The sun answers again after about 0.7 s, before the blink loop returns at 1.0 s, so a tap can
  // fall in between.
  Sun_Sprite->runAction(eng::Sequence::make(eng::DelayTime::create(0.6f), eng::FadeIn::create(0.1f)));
  // One blink loop: a later tap moves its restart rather than adding a second.
  scheduleOnce([this](float dt) { sun_EyeBlink_Anim(dt); }, 1.0f, "sun_EyeBlink_Anim");
}

void MainScreen_Bird::Hold_Busy(eng::Node* figure) {
  // Keeps the figure from answering for about 2.1 s, so quick taps cannot keep clearing its tracks
  // and restarting the reaction.
  figure->setOpacity(250);
  figure->runAction(eng::Sequence::make(eng::DelayTime::create(2.0f), eng::FadeIn::create(0.1f)));
}

void MainScreen_Bird::onKeyReleased(eng::KeyCode, eng::Event*) {
  eng::logLine("keyback 1");
  // The key is ignored during the first second and after Play was pressed, the same times in which
  // touches are off. The key code is not looked at, so any released key counts.
  if (!Touch_Enabled) return;
  eng::logLine("keyback 2");
  // Closing the popup shows the host's more button and, over this screen,
  // tells the host the home screen is back.
  if (LanguageSelection::CloseOver(this)) return;
  demoClass::HostActivity_getInstance();
}
