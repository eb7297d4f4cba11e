#pragma once

#include <filesystem>
#include <memory>

#include "backends/backend_only.h"
#include "platform/result.h"
#include "platform/text/font_service.h"

namespace platform {

// Fonts through FreeType and HarfBuzz; the interface faces are DejaVu Sans and DejaVu Sans Bold.
class FreeTypeFontService : public FontService {
 public:
  static constexpr const char* kRegularFile = "DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
  // Where the setup's font package puts them.
  static std::filesystem::path InstalledFontsFolder() { return "/usr/share/fonts/truetype/dejavu"; }

  // Loads the interface faces from `folder`; the error names the file that is missing or
  // unreadable.
  static Result<std::unique_ptr<FreeTypeFontService>> Open(const std::filesystem::path& folder);

  Result<std::shared_ptr<const FontFace>> LoadFace(
      const std::filesystem::path& file) const override;
  const FontFace& face(FontWeight weight) const override;

 private:
  FreeTypeFontService(std::shared_ptr<const FontFace> regular,
                      std::shared_ptr<const FontFace> bold);

  std::shared_ptr<const FontFace> regular_;
  std::shared_ptr<const FontFace> bold_;
};

}  // namespace platform
