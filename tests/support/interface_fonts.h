#pragma once

#include "platform/text/font_service.h"

namespace testing_support {

// The interface fonts from the installed fonts folder through the real FreeType backend, loaded
// once for the test binary (shaping and rasterizing are deterministic). Fails the calling test
// when the fonts are missing.
platform::FontService* InterfaceFonts();

}  // namespace testing_support
