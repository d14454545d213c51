/*
 * The value is held unsigned and becomes a signed tag only here.
 */
#include "TagChange.h"

TagChange::~TagChange() = default;

void TagChange::apply(eng::Node* node, unsigned v) { node->setTag(static_cast<int>(v)); }
