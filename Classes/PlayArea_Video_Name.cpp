// PlayArea_Video: the name board and the spelling.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

namespace {

const eng::Color4B kBlack{0, 0, 0, 255};
const eng::Color4B kWhite{255, 255, 255, 255};

}  // namespace

// Builds the name labels ahead of use, all transparent, and fades in those of the current page. In
// English a name takes one label per letter, so that Name_Tap_Effect can pulse and sound each by
// itself; otherwise the translated name is a single label in slot 0.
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
        eng::Label* letter =
            eng::Label::createWithTTF(text, "ARLRDBD_0.TTF", 80, {0, 0}, eng::TextHAlign::Left, eng::TextVAlign::Top);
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
      // Placing needs a second pass because the start depends on the total width. That is measured
      // unscaled, so the word is centred on 510 in design units and scaled last: width 200 starts
      // at 410 * sx. Each step then drops the fraction, 50.7 counting as 50.
      float x = (510 - width / 2) * sx;
      for (int j = 0; j < letters && Name_Letter[i][j]; ++j) {
        if (j > 0) x += std::trunc(Name_Letter[i][j - 1]->getContentSize().width) * sx;
        Name_Letter[i][j]->setPosition(x, 74 * sy);
      }
    } else {
      char text[256];
      // Passing the translation as an argument keeps a percent sign in it from being read as a
      // format; past 255 bytes it is cut.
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
  // Create_Name fills no row from kMaxLetters on, so such a page yields an empty list and the
  // callers' loops do nothing.
  if (NextPrevCounter >= kMaxLetters) return out;
  for (eng::Label* label : Name_Letter[NextPrevCounter]) {
    if (label) out.push_back(label);
  }
  return out;
}

// Works on the page in NextPrevCounter, so Turn_Page calls it after moving the counter. Labels are
// stopped before they are hidden, since a fade or spelling still running would show or sound the
// old name again.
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

// Spells the name by timed actions on its labels. In English letter j starts after j seconds, and
// the last one also carries the whole word at j + 1.5 s and the reset at j + 4 s. Fox, row 4,
// starts its letters at 0, 1 and 2 s, plays Bird_Name_5.mp3 at 3.5 s and can be tapped again at 6
// s.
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
      // std::toupper needs a value in unsigned char range; a negative char would be undefined
      // behaviour.
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[j])));
      char sound[16];
      std::snprintf(sound, sizeof sound, "%c.mp3", c);
      letter->stopAllActions();
      letter->runAction(eng::Sequence::make(eng::DelayTime::create(static_cast<float>(j)),
                                            eng::ScaleTo::create(0.2f, 1.1f * sx, 1.35f * sy),
                                            SoundAction::create(sound, 0.6f, 0), eng::ScaleTo::create(0.2f, sx, sy)));
      if (j == n - 1) {
        // Runs beside the letter's own pulse, so it must be added after the stopAllActions above.
        letter->runAction(
            eng::Sequence::make(eng::DelayTime::create(j + 1.5f), SoundAction::create(nameSound, 2.0f, 0)));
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
    // The sounds are steps of these actions, so stopping them drops the letters still to come;
    // callers end the one already playing with stopAllEffects.
    label->stopAllActions();
    label->setScale(sx, sy);
  }
}

void PlayArea_Video::Name_Tap() {
  for (eng::Label* label : CurrentNameLabels()) {
    if (!Holds(label, Touch_Point)) continue;
    Name_Tap_Ready = false;
    // A reset left over from an earlier spelling would allow taps again in the middle of this one.
    unschedule("reset_NameTap");
    Name_Tap_Effect();
    return;
  }
}
