#pragma once

#include "engine/actions/action.h"

// Sets the local z-order of the node that runs it, at once. Takes no time in a sequence.
class ZorderLocal : public eng::IntervalAction {
 public:
  static ZorderLocal* create(const unsigned& value);
  ~ZorderLocal() override;
  void startWithTarget(eng::Node* target) override;
  unsigned getFileName() const { return value; }
  bool initWithValue(const unsigned& v);
  eng::Action* clone() const override { return create(value); }

 private:
  unsigned value = 0;
};
