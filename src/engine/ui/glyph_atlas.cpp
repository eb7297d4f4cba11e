/*
 * Turns requests for a face, glyph and size into places in a shared texture. Find looks the glyph
 * up and, on a miss, rasterizes it, reserves a padded cell and writes its pixels; Reserve tries
 * Place, then Grow, then Clear. Texture writes set pending_, and Apply sends them on in one go. A
 * later Find can change the coordinates UvOf gave for an earlier glyph, so callers compare the
 * generation after their last Find.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "platform/text/font_face.h"

namespace engine {
namespace {

// Empty pixels around every glyph, so that filtering never reads a neighbour.
constexpr int kPadding = 1;
// White, so that only the coverage in the alpha shows.
constexpr Color32 kEmpty{255, 255, 255, 0};
// Sizes are told apart to a quarter pixel.
constexpr float kSizeSteps = 4.f;

}  // namespace

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : maxSize_(std::max(initialSize, maxSize)),
      texture_(std::make_shared<Texture2D>(initialSize, initialSize, TextureFormat::RGBA32)) {
  texture_->name = "Glyph atlas";
  texture_->wrapMode = TextureWrapMode::Clamp;
  Clear();
}

// Leaves the generation alone, because the constructor also calls this before a glyph is handed
// out; Reserve raises it itself.
void GlyphAtlas::Clear() {
  const std::vector<Color32> empty(texture_->GetPixels32().size(), kEmpty);
  texture_->SetPixels32(empty);
  glyphs_.clear();
  shelves_.clear();
  nextShelfY_ = 0;
  pending_ = true;
}

// The returned pointer stays valid until the atlas is emptied, as map nodes do not move when
// others are added.
const AtlasGlyph* GlyphAtlas::Find(const platform::FontFace& face, std::uint32_t glyph,
                                   float pixelSize) {
  // A size of 12.3 gives 49 steps and is rasterized at 12.25; the floor of 1 keeps tiny sizes at a
  // quarter pixel instead of 0.
  const int steps = std::max(1, static_cast<int>(std::lround(pixelSize * kSizeSteps)));
  const Key key{&face, glyph, steps};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  const float rasterSize = static_cast<float>(steps) / kSizeSteps;
  const platform::GlyphBitmap bitmap = face.Rasterize(glyph, rasterSize);
  AtlasGlyph placed{0, 0, bitmap.width, bitmap.height, bitmap.left, bitmap.top, rasterSize};
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0;
    int y = 0;
    // Reserve may empty the glyph map, so the new entry is added only after it has succeeded.
    if (!Reserve(bitmap.width + 2 * kPadding, bitmap.height + 2 * kPadding, x, y)) return nullptr;
    placed.x = x + kPadding;
    placed.y = y + kPadding;
    // Bitmap rows run from the top, texture rows from the bottom.
    std::vector<Color> pixels;
    pixels.reserve(bitmap.alpha.size());
    for (int row = bitmap.height - 1; row >= 0; --row)
      for (int column = 0; column < bitmap.width; ++column)
        pixels.emplace_back(Color32(
            255, 255, 255, bitmap.alpha[static_cast<std::size_t>(row * bitmap.width + column)]));
    texture_->SetPixels(placed.x, placed.y, bitmap.width, bitmap.height, pixels);
    pending_ = true;
  }
  // Blank glyphs are stored too, at position 0, so that they are not rasterized again.
  return &glyphs_.emplace(key, placed).first->second;
}

Rect GlyphAtlas::UvOf(const AtlasGlyph& glyph) const {
  const Vector2 texel = texture_->texelSize();
  return {static_cast<float>(glyph.x) * texel.x, static_cast<float>(glyph.y) * texel.y,
          static_cast<float>(glyph.width) * texel.x, static_cast<float>(glyph.height) * texel.y};
}

void GlyphAtlas::Apply() {
  if (!pending_) return;
  texture_->Apply();
  pending_ = false;
}

// Ends because growth stops at the maximum size and emptying happens at most once: if the glyph
// still does not fit then, the map is empty and the loop gives up.
bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
  while (!Place(width, height, x, y)) {
    if (Grow()) continue;
    if (glyphs_.empty()) return false;  // larger than the largest atlas
    Clear();
    ++generation_;
  }
  return true;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width > texture_->width() || height > texture_->height()) return false;
  // The lowest shelf tall enough, unless it wastes more than a third of its height.
  for (Shelf& shelf : shelves_) {
    // A glyph 10 high may use a shelf up to 15 high (30 >= 30), but not one of 16.
    if (height <= shelf.height && height * 3 >= shelf.height * 2 &&
        shelf.used + width <= texture_->width()) {
      x = shelf.used;
      y = shelf.y;
      shelf.used += width;
      return true;
    }
  }
  if (nextShelfY_ + height > texture_->height()) return false;
  shelves_.push_back({nextShelfY_, height, width});
  x = 0;
  y = nextShelfY_;
  nextShelfY_ += height;
  return true;
}

// Doubles the shorter side, width first: 256x256 becomes 512x256, then 512x512. Shelves stay
// valid, since they gain room at their right end or above the last one.
bool GlyphAtlas::Grow() {
  const int width = texture_->width();
  const int height = texture_->height();
  if (width >= maxSize_ && height >= maxSize_) return false;
  const int newWidth = width <= height && width < maxSize_ ? width * 2 : width;
  const int newHeight = newWidth == width ? height * 2 : height;
  // The old pixels keep their place: rows and columns are counted from the bottom left.
  const std::vector<Color32> old = texture_->GetPixels32();
  std::vector<Color32> grown(
      static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), kEmpty);
  for (int row = 0; row < height; ++row)
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                grown.begin() + static_cast<std::ptrdiff_t>(row) * newWidth);
  texture_->Reinitialize(newWidth, newHeight, TextureFormat::RGBA32);
  texture_->SetPixels32(grown);
  // Pixel positions are unchanged, but the size they are divided by is not, so earlier texture
  // coordinates are stale.
  ++generation_;
  pending_ = true;
  return true;
}

}  // namespace engine
