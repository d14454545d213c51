#pragma once

#include <vector>

#include "base/geometry.h"

namespace eng {

class Node;

// One node in drawing order, with its node-to-design transform and displayed
// opacity.
struct VisitItem {
  Node* node;
  Affine world;
  uint8_t opacity;
};

// The subtree of root in drawing order: children with negative z-order, the
// node, then the other children; then stably by global z-order (a node's
// global z-order, when not 0, is inherited by its subtree). Hidden subtrees are
// left out unless includeHidden.
std::vector<VisitItem> visitTree(Node* root, const Affine& base, bool includeHidden);

}  // namespace eng
