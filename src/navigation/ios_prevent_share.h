#pragma once

#include "engine/core/component.h"

// Marks a scene object for the iOS build's share settings; it has no behaviour of its own.
class iOS_preventShare : public engine::Component {
 public:
  iOS_preventShare() : Component(false) {}
};
