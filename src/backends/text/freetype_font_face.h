#pragma once

#include <filesystem>
#include <memory>

#include "backends/backend_only.h"
#include "platform/result.h"
#include "platform/text/font_face.h"

namespace platform {

// A face read by FreeType (metrics, rasterizing) and shaped by HarfBuzz from the same file.
// Shaping uses the face's unhinted outlines scaled to the size, so advances and kerning grow
// linearly with the size; rasterizing hints vertically only, which keeps the glyphs on the
// advances shaping gave them.
class FreeTypeFontFace : public FontFace {
 public:
  static Result<std::shared_ptr<const FreeTypeFontFace>> Load(const std::filesystem::path& file);
  ~FreeTypeFontFace() override;

  FontMetrics Metrics(float pixelSize) const override;
  std::vector<ShapedGlyph> Shape(std::u32string_view run, float pixelSize,
                                 TextDirection direction) const override;
  GlyphBitmap Rasterize(std::uint32_t glyph, float pixelSize) const override;

 private:
  struct Handles;
  explicit FreeTypeFontFace(std::unique_ptr<Handles> handles);

  std::unique_ptr<Handles> handles_;
};

}  // namespace platform
