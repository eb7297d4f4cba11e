#pragma once

#include "engine/core/component.h"

// Drops every loaded content bundle, for a control in the scene (the application reset uses it).
class UnloadAssetBundles : public engine::Component {
 public:
  UnloadAssetBundles() : Component(false) {}

  // Unloads every loaded content bundle together with every object loaded from them.
  void UnloadAllAssetBundles();
};
