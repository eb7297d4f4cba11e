#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"

namespace testing_support {

// A face whose every glyph is a square as wide as the pixel size, filled with the glyph's number
// (mod 256) as coverage: packing can be checked pixel by pixel. Glyph 0 is blank.
class SquareGlyphFace : public platform::FontFace {
 public:
  platform::FontMetrics Metrics(float pixelSize) const override {
    return {pixelSize, 0.f, pixelSize};
  }
  std::vector<platform::ShapedGlyph> Shape(std::u32string_view run, float pixelSize,
                                           platform::TextDirection direction) const override {
    std::vector<platform::ShapedGlyph> glyphs;
    for (std::size_t i = 0; i < run.size(); ++i)
      glyphs.push_back(
          {static_cast<std::uint32_t>(run[i]), static_cast<std::uint32_t>(i), pixelSize, 0.f, 0.f});
    if (direction == platform::TextDirection::RightToLeft)
      std::reverse(glyphs.begin(), glyphs.end());
    return glyphs;
  }
  platform::GlyphBitmap Rasterize(std::uint32_t glyph, float pixelSize) const override {
    const int side = glyph == 0 ? 0 : static_cast<int>(pixelSize);
    return {side, side, 0, side,
            std::vector<std::uint8_t>(static_cast<std::size_t>(side * side),
                                      static_cast<std::uint8_t>(glyph % 256))};
  }
};

}  // namespace testing_support
