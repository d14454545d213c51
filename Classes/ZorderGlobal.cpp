/*
 * Hands the unsigned value to the node as a float global z-order.
 */
#include "ZorderGlobal.h"

ZorderGlobal::~ZorderGlobal() = default;

void ZorderGlobal::apply(eng::Node* node, unsigned v) { node->setGlobalZOrder(static_cast<float>(v)); }
