#pragma once

namespace eng {
class Node;
class Sequence;
}  // namespace eng

// A button's press: the node shrinks by 0.1 on both scale factors over `half`
// seconds and returns to its scale over the same time. Both target scales are
// the node's scale when the bounce is built.
eng::Sequence* PressBounce(const eng::Node* node, float half);
