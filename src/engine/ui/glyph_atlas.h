#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/texture2d.h"

namespace platform {
class FontFace;
}

namespace engine {

// A glyph in the atlas: where its pixels are (in texture pixels, from the bottom left), and how
// its bitmap sits against the pen, in pixels of the size it was rasterized at.
struct AtlasGlyph {
  int x = 0;
  int y = 0;
  int width = 0;  // 0 for blank glyphs, which take no room
  int height = 0;
  int left = 0;
  int top = 0;
  float rasterSize = 0.f;
};

// The glyphs texts are drawn with, rasterized on first use into one texture whose alpha holds
// their coverage (the colour is white, so that a vertex colour tints them). Glyphs are packed on
// shelves; when the texture is full it doubles (up to kMaxSize a side, keeping every glyph where it
// is), and when it cannot grow it is emptied and packed again from the glyphs asked for next.
// Either way the texture coordinates of earlier glyphs change, which `generation` tells.
class GlyphAtlas {
 public:
  static constexpr int kInitialSize = 256;
  static constexpr int kMaxSize = 2048;

  explicit GlyphAtlas(int initialSize = kInitialSize, int maxSize = kMaxSize);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // Grows whenever the texture coordinates of glyphs handed out earlier have changed.
  unsigned generation() const { return generation_; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

  // The glyph at a pixel size (rounded to a quarter pixel), added when missing; null when it does
  // not fit even an empty atlas.
  const AtlasGlyph* Find(const platform::FontFace& face, std::uint32_t glyph, float pixelSize);
  // Texture coordinates (0..1, origin bottom left) of a glyph's pixels.
  Rect UvOf(const AtlasGlyph& glyph) const;
  // Hands the glyphs added since the last call to the renderer (one step of updateCount).
  void Apply();

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int used = 0;
  };
  using Key = std::tuple<const platform::FontFace*, std::uint32_t, int>;

  // A free spot of that size, growing or emptying the texture as needed.
  bool Reserve(int width, int height, int& x, int& y);
  bool Place(int width, int height, int& x, int& y);
  bool Grow();
  void Clear();

  int maxSize_;
  std::shared_ptr<Texture2D> texture_;
  std::map<Key, AtlasGlyph> glyphs_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  unsigned generation_ = 0;
  bool pending_ = false;
};

}  // namespace engine
