#include "app/host_platform.h"

#include <gtest/gtest.h>

#include "platform/text/font_service.h"
#include "support/temporary_folder.h"

namespace {

TEST(HostPlatform, GivesTheEngineTheInterfaceFonts) {
  testing_support::TemporaryFolder data;
  app::HostPlatform host({.dataDir = data.path(), .galleryDir = data / "gallery"});
  ASSERT_EQ(host.error(), "");
  ASSERT_NE(host.services().fonts, nullptr);
  EXPECT_FALSE(host.services().fonts->face(platform::FontWeight::Bold).Shape(U"ok", 12).empty());
}

TEST(HostPlatform, MissingFontsAreAClearError) {
  testing_support::TemporaryFolder data;
  app::HostPlatform host(
      {.dataDir = data.path(), .fontsDir = data / "fonts", .galleryDir = data / "gallery"});
  EXPECT_EQ(host.error(), "Cannot load the interface fonts: Font file not found: " +
                              (data / "fonts" / "DejaVuSans.ttf").string());
}

// Components make file:// addresses of it, which have no relative form.
TEST(HostPlatform, ARelativeDataFolderReachesTheEngineAsAnAbsolutePath) {
  testing_support::TemporaryFolder data;
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(data.path());
  {
    app::HostPlatform host({.dataDir = "relative-data", .galleryDir = data / "gallery"});
    EXPECT_EQ(host.error(), "");
    EXPECT_EQ(host.services().persistentDataPath, data / "relative-data");
  }
  std::filesystem::current_path(here);
}

}  // namespace
