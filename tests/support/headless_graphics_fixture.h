#pragma once

#include <gtest/gtest.h>

#include "backends/graphics/headless_graphics.h"

namespace testing_support {

// One headless device for the whole test binary (an EGL context per test would only cost time).
inline platform::HeadlessGraphics& SharedHeadlessGraphics() {
  static platform::HeadlessGraphics graphics;
  return graphics;
}

// Skips the test, saying why, when EGL cannot start at all on this machine.
#define ORVANTA_REQUIRE_GRAPHICS()                                         \
  do {                                                                     \
    if (!::testing_support::SharedHeadlessGraphics().device())             \
      GTEST_SKIP() << "No OpenGL ES device: "                              \
                   << ::testing_support::SharedHeadlessGraphics().error(); \
  } while (false)

}  // namespace testing_support
