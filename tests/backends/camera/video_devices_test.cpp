#include "backends/camera/video_devices.h"

#include <gtest/gtest.h>

#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

// Only entries named video* are asked; one that answers no V4L2 question is named with why.
TEST(VideoDevicesTest, AsksTheVideoEntriesOfTheFolderAndSaysWhyOneCannotBeUsed) {
  testing_support::TemporaryFolder folder;
  EXPECT_TRUE(ListVideoDevices(folder.path()).empty());
  ASSERT_TRUE(WriteTextFile(folder / "video1", "not a device"));
  ASSERT_TRUE(WriteTextFile(folder / "audio0", "not a camera"));
  const std::vector<VideoDevice> devices = ListVideoDevices(folder.path());
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].path, folder / "video1");
  EXPECT_EQ(devices[0].error, "is no video device");
  EXPECT_TRUE(devices[0].modes.empty());
  EXPECT_TRUE(ListVideoDevices(folder / "missing").empty());
}

}  // namespace
}  // namespace platform
