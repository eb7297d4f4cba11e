#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"

namespace Mossgrove::Components::Colour {

// A named set of colours; the selected one colours every Colourise object.
struct Palette {
  Palette() = default;
  Palette(std::string name, bool selected, std::vector<engine::Color> colours)
      : Name(std::move(name)), Selected(selected), Colours(std::move(colours)) {}

  std::string Name;
  bool Selected = false;
  std::vector<engine::Color> Colours;
};

// One colourable component kind on a Colourise object and the palette colour it takes.
struct ColouriseComponent {
  ColouriseComponent() = default;
  ColouriseComponent(std::string name, std::string fullName, std::string baseName)
      : Name(std::move(name)), FullName(std::move(fullName)), BaseName(std::move(baseName)) {}

  // Kind short name, ".", the colour type's short name: the key entries are matched by.
  std::string Name;
  std::string FullName;
  // The kind's short name, by which the component is found again.
  std::string BaseName;
  std::string PaletteColour;
  int ColourIndex = 0;
  bool IsChanged = true;
};

}  // namespace Mossgrove::Components::Colour
