/*
 * Plays a sound effect as a timed step of an action sequence. Starting the action stores the id
 * the audio system returns, and stop() uses that id to end this one sound.
 */
#include "SoundAction.h"

#include "audio/audio.h"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
  auto* action = new SoundAction();
  if (!action->initWithFile(file, duration, loop)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

SoundAction::~SoundAction() = default;

bool SoundAction::initWithFile(const std::string& file, float duration, int loopFlag) {
  if (!initWithDuration(duration)) return false;
  fileName = file;
  loop = loopFlag;
  return true;
}

void SoundAction::startWithTarget(eng::Node* target) {
  IntervalAction::startWithTarget(target);
  // The loop setting stays an int for getIDD(); any nonzero value plays looped.
  soundId = eng::Audio::instance().playEffect(fileName, loop != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
  IntervalAction::stop();
  eng::Audio::instance().stopEffect(soundId);
}

// The copy starts with soundId 0 and gets its own id when started.
eng::Action* SoundAction::clone() const { return create(fileName, duration_, loop); }

SoundAction* SoundAction::reverse() const { return create(fileName, duration_, loop); }
