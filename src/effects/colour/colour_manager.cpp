/*
 * Keeps one live palette manager in a static pointer and announces palette changes through an
 * event. SelectPalette rewrites the Selected flags before raising it; the event carries no data,
 * so listeners read the choice back through SelectedPalette, which scans those flags.
 */
#include "effects/colour/colour_manager.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace Mossgrove::Components::Colour {

void ColourManager::Awake() {
  if (instance_ && instance_ != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  if (Persistent) engine().scenes().DontDestroyOnLoad(gameObject());
}

void ColourManager::OnDestroy() {
  // A duplicate destroyed by Awake never became the instance, so its end must leave the pointer
  // alone.
  if (instance_ == this) instance_ = nullptr;
}

ColourManager::Listener ColourManager::StartListening(std::function<void()> listener) {
  return colourUpdateEvent.Add(std::move(listener));
}

void ColourManager::StopListening(Listener listener) { colourUpdateEvent.Remove(listener); }

void ColourManager::TriggerUpdate() { colourUpdateEvent.Raise(); }

bool ColourManager::HasPalettes() const {
  if (!Palettes.empty()) return true;
  platform::Log::Error("Please add a Palette to Colour Manager.");
  return false;
}

int ColourManager::SelectedPaletteIndex() const {
  if (!HasPalettes()) return -1;
  for (std::size_t i = 0; i < Palettes.size(); ++i)
    if (Palettes[i].Selected) return static_cast<int>(i);
  return -1;
}

const Palette* ColourManager::SelectedPalette() const {
  const int index = SelectedPaletteIndex();
  // This points into Palettes, so it must not be kept across a change to that vector.
  return index < 0 ? nullptr : &Palettes[static_cast<std::size_t>(index)];
}

std::string ColourManager::SelectedPaletteName() const {
  const Palette* palette = SelectedPalette();
  return palette ? palette->Name : std::string();
}

void ColourManager::SelectPalette(const std::string& paletteName) {
  if (!HasPalettes()) return;
  for (std::size_t i = 0; i < Palettes.size(); ++i) {
    // Every flag is rewritten, so a name that matches no palette leaves none selected and
    // SelectedPalette returns null.
    Palettes[i].Selected = Palettes[i].Name == paletteName;
    if (Palettes[i].Selected) SelectedPaletteIdx = static_cast<int>(i);
  }
  TriggerUpdate();
}

}  // namespace Mossgrove::Components::Colour
