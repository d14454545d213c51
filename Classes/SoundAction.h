#pragma once

#include <string>

#include "core/actions/action.h"

// Plays a sound effect for the action's duration: started with the action,
// stopped when the action stops (an early removal lets it play on).
class SoundAction : public eng::IntervalAction {
 public:
  static SoundAction* create(const std::string& file, float duration, int loop);
  ~SoundAction() override;

  void startWithTarget(eng::Node* target) override;
  void stop() override;

  const std::string& getFileName() const { return fileName; }
  unsigned getID() const { return soundId; }
  int getIDD() const { return loop; }

  bool initWithFile(const std::string& file, float duration, int loopFlag);
  eng::Action* clone() const override;
  SoundAction* reverse() const;

 private:
  std::string fileName;
  unsigned soundId = 0;
  int loop = 0;
};
