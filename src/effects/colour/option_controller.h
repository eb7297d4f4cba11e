#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"

// Four toggles that pick the palette by name; each toggle's object is named after its palette.
class OptionController : public engine::Component {
 public:
  OptionController() : Component(false) {}

  engine::Ref<engine::Toggle> Blue;
  engine::Ref<engine::Toggle> Red;
  engine::Ref<engine::Toggle> Green;
  engine::Ref<engine::Toggle> Yellow;

  void OnOptionChanged();

 protected:
  void Start() override;
};
