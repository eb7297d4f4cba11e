/*
 * Checks how paths from documents and titles of modules become files below the storage folder, and
 * which of them are refused. Refused paths give no value, and for document paths a warning is
 * logged as well.
 */
#include "content_store/records/device_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/capture_log_sink.h"
#include "support/temporary_folder.h"

namespace Orvanta::SceneManagement {
namespace {

class DevicePathsTest : public ::testing::Test {
 protected:
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder storage;
};

TEST_F(DevicePathsTest, DocumentPathsAreUsedOnlyInsideTheStorageFolder) {
  struct Case {
    const char* path;
    const char* inside;  // nullptr: refused
  };
  // A path is resolved before it is judged. Targets/./a/../cover.jpg stays inside as
  // Targets/cover.jpg, while Targets/../../outside.png climbs one folder above the root and is
  // refused.
  const Case cases[] = {
      {"Targets/cover.jpg", "Targets/cover.jpg"},
      {"Targets/./a/../cover.jpg", "Targets/cover.jpg"},
      {"News/news image.png", "News/news image.png"},
      {"/etc/passwd", nullptr},
      {"../outside.png", nullptr},
      {"Targets/../../outside.png", nullptr},
      {"", nullptr},
      {"..", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A warning left from an earlier row would satisfy the check for a later one.
    log->Clear();
    const std::optional<std::filesystem::path> file = DocumentFileInStorage(storage.path(), c.path);
    if (c.inside) {
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(*file, storage / c.inside);
      EXPECT_TRUE(log->Records().empty());
    } else {
      EXPECT_FALSE(file.has_value()) << *file;
      EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "leads outside the storage folder"));
    }
  }
}

TEST_F(DevicePathsTest, AModuleImageIsNamedAfterATitleWithoutFolders) {
  EXPECT_EQ(ModuleImageInStorage(storage.path(), "Spring issue"),
            storage / "StreamingAssets/Images/Spring issue.png");
  // Two dots plus .png give the file name ...png, which is no step to a parent folder.
  EXPECT_EQ(ModuleImageInStorage(storage.path(), ".."), storage / "StreamingAssets/Images/...png");
  // A title with a slash is refused, not shortened: a/b does not become b.png.
  for (const char* title : {"a/b", "../../escape", "/abs"}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(ModuleImageInStorage(storage.path(), title), std::nullopt);
  }
}

}  // namespace
}  // namespace Orvanta::SceneManagement
