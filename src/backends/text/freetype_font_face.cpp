/*
 * Opens one font file in two libraries: HarfBuzz turns a run of characters into positioned glyphs,
 * and FreeType supplies the line metrics and the glyph bitmaps. Both open face 0 of the same file,
 * so a glyph number from Shape can be passed to Rasterize. Those two methods are const yet reuse
 * the buffer, scale and size kept in Handles, so calls on one face must not overlap. Load fills
 * Handles step by step and makes a face only once everything is there.
 */
#include "backends/text/freetype_font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <cstring>

namespace platform {
namespace {

// 26.6 fixed point, as FreeType and HarfBuzz scales take it.
long ToFixed(float pixels) { return std::lround(pixels * 64.f); }
// 64 units make a pixel: 12.5 pixels are 800 units, and 800 units are 12.5 pixels again.
float FromFixed(long fixed) { return static_cast<float>(fixed) / 64.f; }

}  // namespace

// FreeType's library handle is not shared between faces, so each face owns one: faces can then
// be used and released independently of each other and of the service that loaded them.
struct FreeTypeFontFace::Handles {
  // All start null, so that the destructor can release a set that Load left half built.
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_face_t* shapingFace = nullptr;
  hb_font_t* shapingFont = nullptr;
  hb_buffer_t* buffer = nullptr;

  // Users go before what they use. The face must precede the library, because FT_Done_FreeType
  // also frees the faces still open in it.
  ~Handles() {
    if (buffer) hb_buffer_destroy(buffer);
    if (shapingFont) hb_font_destroy(shapingFont);
    if (shapingFace) hb_face_destroy(shapingFace);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Result<std::shared_ptr<const FreeTypeFontFace>> FreeTypeFontFace::Load(
    const std::filesystem::path& file) {
  using Loaded = Result<std::shared_ptr<const FreeTypeFontFace>>;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return Loaded::Failure("Font file not found: " + file.string());
  auto handles = std::make_unique<Handles>();
  if (FT_Init_FreeType(&handles->library) != 0) return Loaded::Failure("FreeType did not start");
  if (const FT_Error error = FT_New_Face(handles->library, file.c_str(), 0, &handles->face);
      error != 0)
    return Loaded::Failure("Font file " + file.string() + " cannot be read (FreeType error " +
                           std::to_string(error) + ")");
  // Sizes are reached by scaling outlines, and Metrics divides by units_per_EM, which has a
  // meaning only for scalable faces.
  if (!FT_IS_SCALABLE(handles->face))
    return Loaded::Failure("Font file " + file.string() + " holds no scalable outlines");

  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) return Loaded::Failure("Font file " + file.string() + " cannot be read for shaping");
  handles->shapingFace = hb_face_create(blob, 0);
  // The shaping face holds its own reference to the blob, so only ours is dropped here.
  hb_blob_destroy(blob);
  handles->shapingFont = hb_font_create(handles->shapingFace);
  handles->buffer = hb_buffer_create();
  // The constructor is private, out of reach of std::make_shared, hence the plain new.
  return Loaded::Success(
      std::shared_ptr<const FreeTypeFontFace>(new FreeTypeFontFace(std::move(handles))));
}

FreeTypeFontFace::FreeTypeFontFace(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}
// Defaulted here because destroying the unique_ptr needs the complete Handles, which the header
// only declares.
FreeTypeFontFace::~FreeTypeFontFace() = default;

FontMetrics FreeTypeFontFace::Metrics(float pixelSize) const {
  const FT_Face face = handles_->face;
  // Font units to pixels: at 16 pixels and 2048 units per em, an ascender of 1900 becomes about
  // 14.8. The unscaled face fields are read, so the size last rasterized has no influence.
  const float scale = pixelSize / static_cast<float>(face->units_per_EM);
  return {static_cast<float>(face->ascender) * scale, static_cast<float>(face->descender) * scale,
          static_cast<float>(face->height) * scale};
}

std::vector<ShapedGlyph> FreeTypeFontFace::Shape(std::u32string_view run, float pixelSize,
                                                 TextDirection direction) const {
  hb_buffer_t* buffer = handles_->buffer;
  // Without the reset the new characters would be appended to the previous run, and its direction
  // and script would stay set.
  hb_buffer_reset(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(run.data()),
                      static_cast<int>(run.size()), 0, static_cast<int>(run.size()));
  // Set before the guess below, which fills in only what is still unset and so leaves the caller's
  // direction alone.
  hb_buffer_set_direction(
      buffer, direction == TextDirection::RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // The script (which picks the joining and reordering rules) is guessed from the run's letters.
  hb_buffer_guess_segment_properties(buffer);
  // The em size in 1/64 pixel, so that HarfBuzz answers in the same unit: at 16 pixels the scale
  // is 1024, and an advance of half an em is 512, or 8 pixels.
  const int scale = static_cast<int>(ToFixed(pixelSize));
  hb_font_set_scale(handles_->shapingFont, scale, scale);
  hb_shape(handles_->shapingFont, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  std::vector<ShapedGlyph> glyphs(count);
  // After shaping, `codepoint` holds a glyph number and `cluster` the index in `run` the glyph
  // came from. Ligatures and decomposition can make `count` differ from the run's length.
  for (unsigned i = 0; i < count; ++i)
    glyphs[i] = {infos[i].codepoint, infos[i].cluster, FromFixed(positions[i].x_advance),
                 FromFixed(positions[i].x_offset), FromFixed(positions[i].y_offset)};
  return glyphs;
}

GlyphBitmap FreeTypeFontFace::Rasterize(std::uint32_t glyph, float pixelSize) const {
  const FT_Face face = handles_->face;
  GlyphBitmap bitmap;
  // At 72 dpi a point is one pixel, so the size can be given in pixels; the width of 0 means the
  // same as the height. A failure gives an empty bitmap.
  if (FT_Set_Char_Size(face, 0, ToFixed(pixelSize), 72, 72) != 0 ||
      FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
    return bitmap;
  // This belongs to the face's glyph slot, which the next load overwrites, so the pixels are
  // copied out.
  const FT_Bitmap& source = face->glyph->bitmap;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap;
  bitmap.width = static_cast<int>(source.width);
  bitmap.height = static_cast<int>(source.rows);
  bitmap.left = face->glyph->bitmap_left;
  bitmap.top = face->glyph->bitmap_top;
  bitmap.alpha.resize(static_cast<std::size_t>(bitmap.width) *
                      static_cast<std::size_t>(bitmap.height));
  // Row by row, because FreeType's rows may be padded: `pitch` is the signed step between them,
  // while `alpha` is packed to exactly `width` bytes a row.
  for (int row = 0; row < bitmap.height; ++row)
    std::memcpy(bitmap.alpha.data() +
                    static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch,
                static_cast<std::size_t>(bitmap.width));
  return bitmap;
}

}  // namespace platform
