/*
 * Opens the fonts on the first call and keeps the result, success or failure, so after a failure
 * each later caller also fails its test and gets null.
 */
#include "support/interface_fonts.h"

#include <gtest/gtest.h>

#include <memory>

#include "backends/text/freetype_font_service.h"

namespace testing_support {

platform::FontService* InterfaceFonts() {
  static const auto opened =
      platform::FreeTypeFontService::Open(platform::FreeTypeFontService::InstalledFontsFolder());
  EXPECT_TRUE(opened.IsOk()) << opened.Error();
  return opened ? opened.Value().get() : nullptr;
}

}  // namespace testing_support
