#pragma once

#include <string>
#include <vector>

#include "effects/colour/colour_manager.h"
#include "effects/colour/palette.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Mossgrove::Components::Colour {

// Colours the colourable components of its object (each kind's first colour field) from the
// selected palette, each by its entry's colour index, whenever the manager's selection changes.
class Colourise : public engine::Component {
 public:
  static constexpr const char* kFullName = "Mossgrove.Components.Colour.Colourise";

  Colourise() : Component(false) {}

  std::string Palette;
  std::vector<ColouriseComponent> ColouriseComponents;

  void ReColour();
  std::vector<engine::Component*> ScanForComponents();
  void SaveComponents(const std::vector<engine::Component*>& comps);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The scene's manager (the first when there are several, with a warning); null, logged, when
  // there is none.
  Colour::ColourManager* FindManager() const;

  std::vector<engine::Ref<engine::Component>> components;
  engine::Ref<Colour::ColourManager> ColourManager;
  Colour::ColourManager::Listener listener_ = 0;
};

}  // namespace Mossgrove::Components::Colour
