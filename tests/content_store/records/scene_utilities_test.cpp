/*
 * Follows the class-wide state of SceneUtilities from the settings file through launch values to
 * Reset. InitializeOnLoad reads the file in the given folder and fills serverPath, debugEnabled
 * and instance; ApplyOverrides may then change the first two but leaves instance as loaded. The
 * state is static and outlives a test, so the fixture resets it before and after each one.
 */
#include "content_store/records/scene_utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "logged_line.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "support/source_dir.h"
#include "support/temporary_folder.h"

namespace Orvanta::SceneManagement {
namespace {

class SceneUtilitiesSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneUtilities::Reset(); }
  void TearDown() override { SceneUtilities::Reset(); }

  // A failed ASSERT returns from this helper only, and needs it to return void; the failure is
  // recorded while the calling test runs on.
  void WriteSettings(const std::string& text) {
    ASSERT_TRUE(platform::WriteTextFile(assets / SceneUtilities::kSettingsFileName, text));
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder assets;
};

TEST_F(SceneUtilitiesSettingsTest, TheSettingsObjectFillsTheClassWideState) {
  WriteSettings(R"({"setServerURL": "https://content.example.org/app", "enableDebug": true})");
  ASSERT_TRUE(SceneUtilities::InitializeOnLoad(assets.path()));
  EXPECT_EQ(SceneUtilities::serverPath, "https://content.example.org/app");
  EXPECT_TRUE(SceneUtilities::debugEnabled);
  ASSERT_TRUE(SceneUtilities::instance.has_value());
  EXPECT_EQ(SceneUtilities::instance->setServerURL, "https://content.example.org/app");
  EXPECT_TRUE(records_test::LoggedLine(*log, platform::LogLevel::Info,
                                       "static variables assigned for SceneUtilities"));

  SceneUtilities::Reset();
  EXPECT_FALSE(SceneUtilities::instance.has_value());
  EXPECT_EQ(SceneUtilities::serverPath, "");
  EXPECT_FALSE(SceneUtilities::debugEnabled);
}

TEST_F(SceneUtilitiesSettingsTest, UnusableSettingsAreLoggedAndChangeNothing) {
  // One row per way in which the settings can be unusable, with a fragment of the error that must
  // be logged for it.
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* logged;
  };
  for (const Case& c :
       {Case{"missing", nullptr, "could not be read"}, Case{"empty", "", "the file is empty"},
        Case{"broken", "{\"setServerURL\": ", "are not usable"},
        Case{"wrong type", R"({"enableDebug": "yes"})", "enableDebug"}}) {
    SCOPED_TRACE(c.name);
    log->Clear();
    // Removes what the round before wrote. In the first round there is no file to delete, so the
    // result is not looked at.
    platform::DeleteFile(assets / SceneUtilities::kSettingsFileName);
    if (c.text) WriteSettings(c.text);
    // A value set beforehand shows that a failed load neither overwrites the address nor clears
    // it.
    SceneUtilities::serverPath = "http://kept";
    EXPECT_FALSE(SceneUtilities::InitializeOnLoad(assets.path()));
    EXPECT_EQ(SceneUtilities::serverPath, "http://kept");
    EXPECT_FALSE(SceneUtilities::instance.has_value());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, c.logged));
    EXPECT_FALSE(log->Contains("static variables assigned"));
  }
}

TEST_F(SceneUtilitiesSettingsTest, LaunchValuesOverrideOnlyWhatTheyName) {
  WriteSettings(R"({"setServerURL": "http://from-assets", "enableDebug": false})");
  ASSERT_TRUE(SceneUtilities::InitializeOnLoad(assets.path()));

  // An empty optional leaves its setting alone, while the true replaces the false from the file.
  SceneUtilities::ApplyOverrides(std::nullopt, true);
  EXPECT_EQ(SceneUtilities::serverPath, "http://from-assets");
  EXPECT_TRUE(SceneUtilities::debugEnabled);

  // Now the other way round. The flag stays on from the first call, so successive overrides add up
  // and do not start again from the file.
  SceneUtilities::ApplyOverrides("http://127.0.0.1:9000", std::nullopt);
  EXPECT_EQ(SceneUtilities::serverPath, "http://127.0.0.1:9000");
  EXPECT_TRUE(SceneUtilities::debugEnabled);
  // The settings object itself keeps what the assets say.
  EXPECT_EQ(SceneUtilities::instance->setServerURL, "http://from-assets");
}

TEST_F(SceneUtilitiesSettingsTest, DiagnosticLinesFollowTheDebugFlag) {
  // The flag is off after the Reset in SetUp. The line is dropped and not held back, so switching
  // the flag on afterwards does not bring it out.
  SceneUtilities::LogDebug("hidden line");
  SceneUtilities::debugEnabled = true;
  SceneUtilities::LogDebug("shown line", platform::LogLevel::Warning);
  EXPECT_FALSE(log->Contains("hidden line"));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "shown line"));
}

TEST_F(SceneUtilitiesSettingsTest, TheShippedSettingsObjectLoads) {
  ASSERT_TRUE(SceneUtilities::InitializeOnLoad(testing_support::SourceDir() / "assets"));
  // Only the beginning is compared, so the shipped address can change without a change here, as
  // long as it starts with "http".
  EXPECT_TRUE(SceneUtilities::serverPath.starts_with("http")) << SceneUtilities::serverPath;
}

}  // namespace
}  // namespace Orvanta::SceneManagement
