/*
 * Checks CameraSwitch against a running engine: a source string goes to SwitchTo, which returns an
 * empty string on success and an error text otherwise. The cases then look at the camera the AR
 * engine holds, and at the frame widths it reports on each Tick. A failed switch must leave the
 * former camera in place and open.
 */
#include "app/script/camera_switch.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include "engine/engine.h"
#include "support/fake_camera_device.h"
#include "support/temporary_folder.h"
#include "tracking/ar_engine/ar_engine.h"

namespace app {
namespace {

// Collects what the AR engine hands on each frame: the input's size, or -1 for no input / a frame
// that carries only time.
class CameraSwitchTest : public ::testing::Test {
 protected:
  // `first` may be null, for an engine that starts without a camera. The listener is added before
  // the first Tick, so no frame is missed.
  void Make(platform::CameraDevice* first) {
    engine = std::make_unique<engine::Engine>(platform::Services{.camera = first});
    ar = &engine->system<tracking::ArEngine>();
    ar->frameUpdated.Add([this](const tracking::ArFrame& frame) {
      widths.push_back(frame.input && frame.input->HasPixels() ? frame.input->width : -1);
    });
  }
  std::string PicturesFolder() {
    // cv::Mat takes rows before columns, so the picture is 10 wide and 6 high; 10 is the width the
    // frames should report.
    cv::imwrite((folder.path() / "a.png").string(), cv::Mat(6, 10, CV_8UC3, cv::Scalar(1, 2, 3)));
    return "images:" + folder.path().string();
  }

  testing_support::TemporaryFolder folder;
  // Declared before `engine`, so the engine is destroyed first, while this still exists.
  CameraSwitch cameras{{.pacing = platform::CameraPacing::Stepped}};
  std::unique_ptr<engine::Engine> engine;
  tracking::ArEngine* ar = nullptr;
  std::vector<int> widths;
};

TEST_F(CameraSwitchTest, FromNoCameraToPicturesAndBackToNone) {
  Make(nullptr);
  engine->Tick(0.1);
  ASSERT_EQ(cameras.SwitchTo(*ar, PicturesFolder()), "");
  ASSERT_NE(ar->camera(), nullptr);
  EXPECT_TRUE(ar->camera()->IsOpen());
  engine->Tick(0.1);
  ASSERT_EQ(cameras.SwitchTo(*ar, "none"), "");
  EXPECT_EQ(ar->camera(), nullptr);
  engine->Tick(0.1);
  // One entry per Tick: no camera, then the picture, then no camera again.
  EXPECT_EQ(widths, (std::vector<int>{-1, 10, -1}));
}

TEST_F(CameraSwitchTest, TheCameraSwitchedFromIsClosed) {
  platform::FakeCameraDevice first;
  Make(&first);
  ASSERT_EQ(cameras.SwitchTo(*ar, PicturesFolder()), "");
  EXPECT_FALSE(first.open);
  EXPECT_NE(ar->camera(), &first);
}

TEST_F(CameraSwitchTest, ASourceThatCannotOpenLeavesTheCameraAsItWas) {
  platform::FakeCameraDevice first;
  Make(&first);
  const std::string error = cameras.SwitchTo(*ar, "webcam:/dev/no-such-video");
  EXPECT_NE(error.find("camera webcam:/dev/no-such-video cannot be opened"), std::string::npos)
      << error;
  EXPECT_EQ(ar->camera(), &first);
  EXPECT_TRUE(first.open);
  EXPECT_NE(cameras.SwitchTo(*ar, "phone").find("unknown camera source 'phone'"),
            std::string::npos);
}

}  // namespace
}  // namespace app
