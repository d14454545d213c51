/*
 * Build this while the node is at rest, since the scale read here is the one it returns to.
 */
#include "PressBounce.h"

#include "engine/actions/action.h"
#include "engine/scene/node.h"

eng::Sequence* PressBounce(const eng::Node* node, float half) {
  const float sx = node->getScaleX(), sy = node->getScaleY();
  return eng::Sequence::make(eng::ScaleTo::create(half, sx - 0.1f, sy - 0.1f), eng::ScaleTo::create(half, sx, sy));
}
