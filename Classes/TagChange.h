#pragma once

#include "NodeValueAction.h"

// Sets the tag of the node that runs it, at once. Takes no time in a sequence.
class TagChange : public NodeValueAction<TagChange> {
 public:
  ~TagChange() override;
  static void apply(eng::Node* node, unsigned v);
};
