/*
 * Loads the regular and bold interface faces up front and hands them out by weight, while other
 * font files are read on request. Open builds the service only once both faces have loaded, so
 * face can dereference either pointer unchecked. LoadFace keeps no record of what it loads: asking
 * twice for a file reads it twice.
 */
#include "backends/text/freetype_font_service.h"

#include "backends/text/freetype_font_face.h"

namespace platform {

Result<std::unique_ptr<FreeTypeFontService>> FreeTypeFontService::Open(
    const std::filesystem::path& folder) {
  using Opened = Result<std::unique_ptr<FreeTypeFontService>>;
  auto regular = FreeTypeFontFace::Load(folder / kRegularFile);
  if (!regular) return Opened::Failure(regular.Error());
  auto bold = FreeTypeFontFace::Load(folder / kBoldFile);
  if (!bold) return Opened::Failure(bold.Error());
  return Opened::Success(std::unique_ptr<FreeTypeFontService>(
      new FreeTypeFontService(std::move(regular).Value(), std::move(bold).Value())));
}

FreeTypeFontService::FreeTypeFontService(std::shared_ptr<const FontFace> regular,
                                         std::shared_ptr<const FontFace> bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {}

Result<std::shared_ptr<const FontFace>> FreeTypeFontService::LoadFace(
    const std::filesystem::path& file) const {
  auto loaded = FreeTypeFontFace::Load(file);
  // The concrete face and the interface have different Result types, so the error and the value
  // are each repacked.
  if (!loaded) return Result<std::shared_ptr<const FontFace>>::Failure(loaded.Error());
  return Result<std::shared_ptr<const FontFace>>::Success(std::move(loaded).Value());
}

const FontFace& FreeTypeFontService::face(FontWeight weight) const {
  return weight == FontWeight::Bold ? *bold_ : *regular_;
}

}  // namespace platform
