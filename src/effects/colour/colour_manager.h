#pragma once

#include <functional>
#include <string>
#include <vector>

#include "effects/colour/palette.h"
#include "engine/core/component.h"
#include "engine/events/event.h"

namespace Mossgrove::Components::Colour {

// The application's one palette manager: holds the palettes, selects one by name and tells the
// listeners (every Colourise) to recolour.
class ColourManager : public engine::Component {
 public:
  using Listener = engine::Event<>::ListenerId;

  ColourManager() : Component(false) {}

  static ColourManager* Instance() { return instance_; }

  bool Persistent = false;
  std::vector<Palette> Palettes;
  int SelectedPaletteIdx = 0;

  Listener StartListening(std::function<void()> listener);
  void StopListening(Listener listener);
  void TriggerUpdate();
  int SelectedPaletteIndex() const;
  std::string SelectedPaletteName() const;
  const Palette* SelectedPalette() const;
  void SelectPalette(const std::string& paletteName);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool HasPalettes() const;

  static inline ColourManager* instance_ = nullptr;
  engine::Event<> colourUpdateEvent;
};

}  // namespace Mossgrove::Components::Colour
