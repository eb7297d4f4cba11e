#pragma once

#include "engine/ui/text_graphic.h"

namespace engine {

// A plain interface text: drawn exactly as written.
class Text : public TextGraphic {
 protected:
  Displayed Display(const std::string& text) override;
};

}  // namespace engine
