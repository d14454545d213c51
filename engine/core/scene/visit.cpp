/*
 * Flattens a node tree into a list in drawing order, carrying the world transform, opacity and
 * global z-order down the recursion. collect() appends entries in tree order, and visitTree() then
 * sorts them by global z-order and strips that key.
 */
#include "core/scene/visit.h"

#include <algorithm>

#include "core/scene/node.h"

namespace eng {

namespace {

struct Entry {
  VisitItem item;
  float globalZ;
};

void collect(Node* node, const Affine& parentWorld, uint8_t parentOpacity, bool parentCascades, float inheritedZ,
             bool includeHidden, std::vector<Entry>& out) {
  if (!node->isVisible() && !includeHidden) return;
  Affine world = parentWorld * node->nodeToParentTransform();
  uint8_t opacity = node->getOpacity();
  // A node at 128 under a cascading parent displayed at 128 gets 128 * 128 / 255 = 64. The product
  // is computed as int, so it does not wrap at 255.
  if (parentCascades) opacity = static_cast<uint8_t>(opacity * parentOpacity / 255);
  // Zero counts as unset, so a node cannot go back to level 0 below an ancestor with another
  // global z-order.
  float z = node->getGlobalZOrder() != 0 ? node->getGlobalZOrder() : inheritedZ;
  bool cascades = node->isCascadeOpacityEnabled();
  std::vector<Node*> children = node->sortedChildren();
  size_t i = 0;
  // i carries over to the second loop, so sortedChildren() must put the negative z-orders first.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    collect(children[i], world, opacity, cascades, z, includeHidden, out);
  out.push_back({{node, world, opacity}, z});
  for (; i < children.size(); ++i) collect(children[i], world, opacity, cascades, z, includeHidden, out);
}

}  // namespace

std::vector<VisitItem> visitTree(Node* root, const Affine& base, bool includeHidden) {
  std::vector<Entry> entries;
  if (root) {
    // The root's own transform applies; its parent chain does not.
    collect(root, base, 255, false, root->getGlobalZOrder(), includeHidden, entries);
  }
  // Stable, because entries with equal global z-order must keep the order collect() gave them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.globalZ < b.globalZ; });
  std::vector<VisitItem> items;
  items.reserve(entries.size());
  for (auto& e : entries) items.push_back(e.item);
  return items;
}

}  // namespace eng
