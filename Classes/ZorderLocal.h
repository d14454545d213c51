#pragma once

#include "NodeValueAction.h"

// Sets the local z-order of the node that runs it, at once. Takes no time in a sequence.
class ZorderLocal : public NodeValueAction<ZorderLocal> {
 public:
  ~ZorderLocal() override;
  static void apply(eng::Node* node, unsigned v);
};
