#pragma once

#include "engine/core/component.h"

namespace engine {

// Base of the components whose settings feed automatic layout: changing a setting, enabling or
// disabling the component asks for a layout pass.
class LayoutComponent : public Component {
 protected:
  LayoutComponent() : Component(false) {}

  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }

  void MarkLayoutDirty() const;
  template <class T>
  void Change(T& field, T value) {
    field = value;
    MarkLayoutDirty();
  }
};

}  // namespace engine
