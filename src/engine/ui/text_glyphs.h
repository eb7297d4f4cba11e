#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/texture2d.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Component;
class TextGraphic;
class TextMesh3D;

// One glyph to draw: `rect` in the local space of the text's rectangle (the same units as its
// rect; for a TextMesh3D the object's local space in world units), `uv` in the atlas (0..1,
// origin bottom left), `color` the vertex colour that tints the atlas's white.
struct GlyphQuad {
  Rect rect;
  Rect uv;
  Color32 color;
};

// The glyphs of one text and the atlas they are cut from (its updateCount grows when glyphs were
// added, the cue to upload it).
struct TextGlyphs {
  std::vector<GlyphQuad> quads;
  std::shared_ptr<const Texture2D> atlas;
};

// Turns texts into glyph quads with the engine's font service, after the same TextLayout that
// sizes the texts and finds their links. A text is laid out again only when its text, style,
// rectangle or pixel scale changed (or the atlas was repacked); colours, which fades animate, are
// applied at every call. Without a font service there is nothing to draw: the quads are empty
// and the missing service is logged once.
class TextGlyphBuilder : public EngineSystem {
 public:
  // A 3D text's font size is in points, kWorldUnitsPerPoint world units each.
  static constexpr float kWorldUnitsPerPoint = 0.1f;

  explicit TextGlyphBuilder(Engine& engine);

  TextGlyphs Build(const TextGraphic& text);
  TextGlyphs Build(const TextMesh3D& text);
  // Forgets the texts destroyed since the last frame.
  void OnFramePhase(FramePhase phase) override;

  const GlyphAtlas& atlas() const { return atlas_; }
  // How many times a text was laid out and its quads made (for the cache's tests and benchmark).
  int layoutCount() const { return layoutCount_; }

 private:
  struct Key {
    std::string text;
    TextStyle style;
    Rect area;
    float rasterScale = 1.f;
    bool operator==(const Key&) const = default;
  };
  // A quad before the text's colour is applied: runs with a colour of their own keep it.
  struct Cached {
    GlyphQuad quad;
    std::optional<Color> runColor;
  };
  struct Entry {
    Ref<const Component> owner;
    Key key;
    unsigned generation = 0;
    std::vector<Cached> quads;
  };

  struct LaidOut {
    TextLayout layout;
    std::vector<TextRun> runs;
  };

  // The entry for `owner`, laid out again by `layOut` when the key or the atlas changed.
  template <class LayOut>
  const Entry& Refresh(const Component& owner, Key key, float unitScale, LayOut&& layOut);
  std::vector<Cached> MakeQuads(const TextLayout& layout, const std::vector<TextRun>& runs,
                                float rasterScale, float unitScale);
  TextGlyphs Colored(const Entry& entry, const Color& color) const;
  bool HasFonts();

  Engine& engine_;
  GlyphAtlas atlas_;
  std::map<int, Entry> entries_;
  int layoutCount_ = 0;
  bool reportedMissingFonts_ = false;
};

}  // namespace engine
