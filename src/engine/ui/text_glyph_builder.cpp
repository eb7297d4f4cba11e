/*
 * Turns interface texts and 3D texts into coloured glyph quads, caching the quads per component.
 * Each Build makes a key of what shapes its text; Refresh returns the cached entry while owner,
 * key and atlas generation match, and otherwise lays the text out and has MakeQuads look its
 * glyphs up in the atlas. Colored then tints copies of the quads, so a colour change alone costs
 * no layout. All texts share one atlas, so a new generation caused by one text makes the others'
 * entries stale until their next Build.
 */
#include <algorithm>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_markup.h"
#include "engine/ui/text_glyphs.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/text_mesh_3d.h"
#include "platform/log.h"

namespace engine {
namespace {

// The colour of every character that a run gives one.
std::vector<std::optional<Color>> RunColors(const TextLayout& layout,
                                            const std::vector<TextRun>& runs) {
  // Characters outside every run, or in a run without a colour, stay empty and later take the
  // text's colour. The loop bounds keep runs within the laid-out characters.
  std::vector<std::optional<Color>> colors(static_cast<std::size_t>(layout.characterCount()));
  for (const TextRun& run : runs)
    for (int i = std::max(0, run.firstCharacterIndex);
         i < std::min(layout.characterCount(), run.firstCharacterIndex + run.length); ++i)
      colors[static_cast<std::size_t>(i)] = run.color;
  return colors;
}

}  // namespace

TextGlyphBuilder::TextGlyphBuilder(Engine& engine) : engine_(engine) {}

bool TextGlyphBuilder::HasFonts() {
  if (engine_.services().fonts) return true;
  if (!reportedMissingFonts_)
    platform::Log::Error("Texts are not drawn: the engine has no font service");
  reportedMissingFonts_ = true;
  return false;
}

TextGlyphs TextGlyphBuilder::Build(const TextGraphic& text) {
  if (!HasFonts()) return {{}, atlas_.texture()};
  // Screen canvases are drawn scaled by their factor: glyphs are rasterized for the pixels they
  // cover.
  Canvas* canvas = text.canvas();
  const float rasterScale =
      canvas ? std::clamp(canvas->rootCanvas().scaleFactor(), 0.25f, 8.f) : 1.f;
  // The raster scale is part of the key, so a change of the canvas's scale factor rebuilds the
  // quads at the new resolution.
  Key key{text.text(), text.style(), text.rectTransform().rect(), rasterScale};
  const Entry& entry = Refresh(text, std::move(key), 1.f, [&] {
    return LaidOut{text.Layout(), text.runs()};
  });
  return Colored(entry, text.colorAsDrawn());
}

TextGlyphs TextGlyphBuilder::Build(const TextMesh3D& text) {
  if (!HasFonts()) return {{}, atlas_.texture()};
  TextStyle style;
  style.fontSize = text.fontSize;
  style.alignment = text.alignment;
  style.wordWrap = false;
  // No rectangle: the lines are aligned around the object's origin.
  Key key{text.text(), style, Rect{}, 1.f};
  // The mark-up is parsed inside the callback, so an unchanged text skips parsing as well as
  // layout.
  const Entry& entry = Refresh(text, std::move(key), kWorldUnitsPerPoint, [&] {
    ParsedRichText parsed = ParseRichText(text.text());
    TextLayout layout(parsed.characters, parsed.runs, style, Rect{}, engine_.services().fonts);
    return LaidOut{std::move(layout), std::move(parsed.runs)};
  });
  return Colored(entry, text.color);
}

template <class LayOut>
const TextGlyphBuilder::Entry& TextGlyphBuilder::Refresh(const Component& owner, Key key,
                                                         float unitScale, LayOut&& layOut) {
  // A first visit creates an entry without an owner, which fails the check below and is filled in.
  // Comparing the owner also rejects an entry left under the same ID by another component.
  Entry& entry = entries_[owner.GetInstanceID()];
  if (entry.owner.get() == &owner && entry.key == key && entry.generation == atlas_.generation())
    return entry;
  entry.owner = &owner;
  // Stored before the quads are made, since MakeQuads is given the raster scale from entry.key;
  // the parameter is moved from after this.
  entry.key = std::move(key);
  const LaidOut laidOut = layOut();
  // Packing may grow or empty the atlas half-way, which moves the glyphs placed before: once
  // more then, with every glyph of the text already in.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const unsigned before = atlas_.generation();
    entry.quads = MakeQuads(laidOut.layout, laidOut.runs, entry.key.rasterScale, unitScale);
    if (atlas_.generation() == before) break;
  }
  entry.generation = atlas_.generation();
  atlas_.Apply();
  ++layoutCount_;
  return entry;
}

std::vector<TextGlyphBuilder::Cached> TextGlyphBuilder::MakeQuads(const TextLayout& layout,
                                                                  const std::vector<TextRun>& runs,
                                                                  float rasterScale,
                                                                  float unitScale) {
  const std::vector<std::optional<Color>> colors = RunColors(layout, runs);
  std::vector<Cached> quads;
  quads.reserve(layout.glyphs().size());
  int lost = 0;
  for (const LaidOutGlyph& glyph : layout.glyphs()) {
    // Looked up at the size in pixels: a glyph of size 20 at raster scale 2 is requested at 40.
    const AtlasGlyph* placed = atlas_.Find(*glyph.face, glyph.glyph, glyph.size * rasterScale);
    if (!placed) {
      ++lost;
      continue;
    }
    // A glyph without width has nothing to draw and is not counted as lost.
    if (placed->width == 0) continue;
    // Atlas pixels to the text's units.
    const float pixel = glyph.size / placed->rasterSize * unitScale;
    // With size 20, raster size 40 and unit scale 1, a pixel is 0.5 units, so a glyph 24 pixels
    // wide spans 12. The bottom edge is top minus height: top 30 and height 32 put it 1 unit below
    // the pen.
    const Rect rect{
        glyph.pen.x * unitScale + static_cast<float>(placed->left) * pixel,
        glyph.pen.y * unitScale + static_cast<float>(placed->top - placed->height) * pixel,
        static_cast<float>(placed->width) * pixel, static_cast<float>(placed->height) * pixel};
    // The quad's colour is only a placeholder until Colored sets it.
    quads.push_back({{rect, atlas_.UvOf(*placed), Color32()},
                     colors[static_cast<std::size_t>(glyph.character)]});
  }
  if (lost > 0)
    platform::Log::Error(std::to_string(lost) +
                         " glyphs of a text are larger than the whole glyph atlas");
  return quads;
}

TextGlyphs TextGlyphBuilder::Colored(const Entry& entry, const Color& color) const {
  TextGlyphs glyphs{{}, atlas_.texture()};
  glyphs.quads.reserve(entry.quads.size());
  for (const Cached& cached : entry.quads) {
    // Works on a copy, so the cached quad serves later calls with other colours. A run alpha of
    // 0.5 under a text alpha of 0.5 is drawn at 0.25.
    GlyphQuad quad = cached.quad;
    // A run's own colour replaces the text's, but fades of the text still apply to it.
    const Color drawn = cached.runColor ? Color(cached.runColor->r, cached.runColor->g,
                                                cached.runColor->b, cached.runColor->a * color.a)
                                        : color;
    quad.color = Color32(drawn);
    glyphs.quads.push_back(quad);
  }
  return glyphs;
}

void TextGlyphBuilder::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::Poll) return;
  // The Ref reads as null once its component is destroyed; without this sweep the map would keep
  // an entry for each text ever built.
  std::erase_if(entries_, [](const auto& item) { return item.second.owner.get() == nullptr; });
}

}  // namespace engine
