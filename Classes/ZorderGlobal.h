#pragma once

#include "NodeValueAction.h"

// Sets the global z-order of the node that runs it, at once. Takes no time in a sequence.
class ZorderGlobal : public NodeValueAction<ZorderGlobal> {
 public:
  ~ZorderGlobal() override;
  static void apply(eng::Node* node, unsigned v);
};
