/*
 * Builds an app::HostPlatform from a handful of folder and file options, then checks what it
 * offers the engine through services() and what it reports through error(). A failed start shows
 * up as text in error(), which is empty on success, so the tests look there before they use a
 * service. Each test declares its temporary data folder ahead of the host, so the folder outlives
 * it.
 */
#include "app/host_platform.h"

#include <gtest/gtest.h>

#include "platform/capture/microphone.h"
#include "platform/storage/file_system.h"
#include "platform/text/font_service.h"
#include "support/temporary_folder.h"
#include "support/wave_file.h"

namespace {

TEST(HostPlatform, GivesTheEngineTheInterfaceFonts) {
  testing_support::TemporaryFolder data;
  app::HostPlatform host({.dataDir = data.path(), .galleryDir = data / "gallery"});
  ASSERT_EQ(host.error(), "");
  ASSERT_NE(host.services().fonts, nullptr);
  // A non-empty shaping result shows that the bold face really turns text into output, which the
  // non-null pointer alone would not.
  EXPECT_FALSE(host.services()
                   .fonts->face(platform::FontWeight::Bold)
                   .Shape(U"ok", 12, platform::TextDirection::LeftToRight)
                   .empty());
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
  // The working directory belongs to the whole process, so it is put back at the end for the tests
  // that follow. The checks in between are EXPECTs because a failed ASSERT would return before
  // that.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(data.path());
  {
    app::HostPlatform host({.dataDir = "relative-data", .galleryDir = data / "gallery"});
    EXPECT_EQ(host.error(), "");
    EXPECT_EQ(host.services().persistentDataPath, data / "relative-data");
  }
  std::filesystem::current_path(here);
}

// A headless run has no system microphones; --microphone FILE adds one that plays the file, and a
// file that is no sound is a clear error.
TEST(HostPlatform, TheMicrophoneFileIsTheOnlyMicrophoneOfAHeadlessRun) {
  testing_support::TemporaryFolder data;
  {
    app::HostPlatform host({.dataDir = data.path(), .galleryDir = data / "gallery"});
    ASSERT_EQ(host.error(), "");
    ASSERT_NE(host.services().microphones, nullptr);
    EXPECT_TRUE(host.services().microphones->Devices().empty());
  }
  ASSERT_TRUE(platform::WriteFileBytes(data / "voice.wav",
                                       testing_support::WaveFile({0, 1000, 0, -1000}, 1, 8000)));
  {
    app::HostPlatform host({.dataDir = data.path(),
                            .galleryDir = data / "gallery",
                            .microphoneFile = data / "voice.wav"});
    ASSERT_EQ(host.error(), "");
    const auto devices = host.services().microphones->Devices();
    ASSERT_EQ(devices.size(), 1u);
    // The device is named after the file, without its folder.
    EXPECT_EQ(devices.front()->name(), "voice.wav");
  }
  // The name ends in .wav but the content is plain text, so the refusal has to come from decoding,
  // not from the extension.
  ASSERT_TRUE(platform::WriteTextFile(data / "notes.wav", "not a sound"));
  app::HostPlatform broken({.dataDir = data.path(),
                            .galleryDir = data / "gallery",
                            .microphoneFile = data / "notes.wav"});
  EXPECT_NE(broken.error().find("Cannot decode the microphone's sound file " +
                                (data / "notes.wav").string()),
            std::string::npos)
      << broken.error();
}

}  // namespace
