#pragma once

#include <optional>

#include "engine/math/color.h"

namespace engine {

// The size a run of text is drawn at: points, or a fraction of the text's own size ("150%").
struct RunSize {
  float value = 1.f;
  bool fractionOfText = true;

  friend bool operator==(const RunSize&, const RunSize&) = default;
};

// Consecutive displayed characters that share one style. Unset fields keep the text's own style.
struct TextRun {
  int firstCharacterIndex = 0;
  int length = 0;
  std::optional<Color> color;
  bool bold = false;
  RunSize size;

  // Same style (the characters covered do not count).
  bool SameStyle(const TextRun& other) const {
    return color == other.color && bold == other.bold && size == other.size;
  }
};

}  // namespace engine
