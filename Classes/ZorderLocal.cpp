/*
 * Hands the unsigned value to the node as an int local z-order.
 */
#include "ZorderLocal.h"

ZorderLocal::~ZorderLocal() = default;

void ZorderLocal::apply(eng::Node* node, unsigned v) { node->setLocalZOrder(static_cast<int>(v)); }
