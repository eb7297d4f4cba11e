/*
 * Checks that ReadFrameCodeOnPlane finds a frame number on a plane in a rendered picture. A coded
 * picture becomes a texture on a quad, the scene is rendered and captured, and the number read
 * back must equal the one drawn. Tinted and turned planes are covered, and so are the errors for a
 * plane without a code, one behind the camera and an object without a mesh.
 */
#include "app/script/plane_frame_code.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "backends/media/frame_number_code.h"
#include "engine/math/quaternion.h"
#include "engine/render/frame_capture.h"
#include "engine/render/render_fixture.h"

namespace app {
namespace {

// A video picture of 240 x 180 with the block code of `number`, on a quad two units ahead of a
// camera at the origin looking along +z, on a screen of 320 x 240.
class PlaneFrameCodeTest : public engine::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // SetUp goes on after the base fixture has skipped the test, so the screen is touched only
    // when it has not.
    if (!IsSkipped()) engine().screen().SetResolution(320, 240);
  }

  static constexpr int kVideoWidth = 240;
  static constexpr int kVideoHeight = 180;

  static std::shared_ptr<engine::Texture2D> CodedPicture(int number, bool withCode = true) {
    cv::Mat picture(kVideoHeight, kVideoWidth, CV_8UC3, cv::Scalar(90, 60, 200));
    if (withCode) platform::FrameNumberCode::Draw(picture, number);
    auto texture = std::make_shared<engine::Texture2D>(kVideoWidth, kVideoHeight);
    // Textures hold the bottom row first.
    for (int row = 0; row < kVideoHeight; ++row)
      for (int x = 0; x < kVideoWidth; ++x) {
        // Reads the rows from the bottom up. OpenCV stores blue, green, red, so index 2 goes to
        // red, and bytes are scaled from 0..255 to 0..1.
        const cv::Vec3b bgr = picture.at<cv::Vec3b>(kVideoHeight - 1 - row, x);
        texture->SetPixel(x, row, engine::Color(bgr[2] / 255.f, bgr[1] / 255.f, bgr[0] / 255.f));
      }
    texture->Apply();
    return texture;
  }

  engine::GameObject& Plane(std::shared_ptr<engine::Texture2D> picture,
                            engine::Color tint = engine::Color::white()) {
    auto material = ColorMaterial(tint, "Unlit/Texture");
    material->SetTexture("_MainTex", std::move(picture));
    // 2.4 x 1.8 units keeps the 240 x 180 shape, so the code's blocks are not stretched.
    return AddQuad(material, {0, 0, 2}, {2.4f, 1.8f, 1});
  }

  platform::Result<int> Read(const engine::GameObject& plane) {
    // The frame is rendered before camera() is called below, so a case must have created the
    // camera by then.
    const engine::CapturedFrame frame = Frame();
    return ReadFrameCodeOnPlane(plane, camera(), engine::ToImage(frame), kVideoWidth, kVideoHeight);
  }
  // Made on first use and kept, so the scene has one camera however often this is called.
  engine::Camera& camera() {
    if (!camera_) camera_ = &AddCamera({0, 0, 0});
    return *camera_;
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(PlaneFrameCodeTest, ReadsTheNumberShownOnThePlane) {
  // Puts the camera into the scene before the first frame is rendered; Read would create it too
  // late.
  camera();
  struct Case {
    const char* name;
    int number;
    engine::Color tint;
    float yaw;  // degrees the plane is turned about the vertical
  };
  // 4095 is 2^12 - 1, twelve bits all set, and 0 has none set, so both extremes of the pattern are
  // read.
  const Case cases[] = {
      {"zero", 0, engine::Color::white(), 0},
      {"every bit", 4095, engine::Color::white(), 0},
      {"a darker, tinted plane", 1234, engine::Color(0.5f, 0.45f, 0.4f, 1), 0},
      {"turned away", 617, engine::Color::white(), 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& plane = Plane(CodedPicture(c.number), c.tint);
    plane.transform().SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
    const auto read = Read(plane);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), c.number);
    // The next plane is placed at the same spot, so this one has to be out of the picture first.
    plane.SetActive(false);
  }
}

TEST_F(PlaneFrameCodeTest, SaysWhyWhenThereIsNoNumberToRead) {
  camera();
  // No code is drawn here, so the 0 is not used and the plane shows one flat colour.
  engine::GameObject& plain = Plane(CodedPicture(0, false));
  const auto unreadable = Read(plain);
  ASSERT_FALSE(unreadable);
  EXPECT_NE(unreadable.Error().find("no frame number on the plane"), std::string::npos)
      << unreadable.Error();

  // The camera looks along +z from the origin, so z = -2 puts the plane behind it.
  plain.transform().SetPosition({0, 0, -2});
  const auto behind = Read(plain);
  ASSERT_FALSE(behind);
  EXPECT_EQ(behind.Error(), "the video plane is not on the screen");

  plain.SetActive(false);
  // The camera and the frame are in order here, so the missing mesh is what has to be reported.
  engine::GameObject& bare = engine().CreateGameObject("bare");
  EXPECT_EQ(
      ReadFrameCodeOnPlane(bare, camera(), engine::ToImage(Frame()), kVideoWidth, kVideoHeight)
          .Error(),
      "the object has no mesh");
}

}  // namespace
}  // namespace app
