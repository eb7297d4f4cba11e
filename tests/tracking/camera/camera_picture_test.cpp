#include "tracking/camera/camera_picture.h"

#include <gtest/gtest.h>

#include "engine/render/texture2d.h"
#include "platform/tracking/camera_frame.h"

namespace tracking {
namespace {

// Five pixels a row (more than one four-pixel step and a rest), two rows; red counts the pixels
// from the top-left, green tells the rows apart.
TEST(CameraPicture, RowsGoBottomUpAndAMirroredPictureIsReversedLeftToRight) {
  platform::CameraFrame frame;
  frame.width = 5;
  frame.height = 2;
  for (int i = 0; i < 10; ++i)
    frame.rgb.insert(frame.rgb.end(), {static_cast<std::uint8_t>(i),
                                       static_cast<std::uint8_t>(i < 5 ? 100 : 200), 7});
  for (bool mirrored : {false, true}) {
    engine::Texture2D texture(5, 2);
    CopyCameraPicture(frame, texture, mirrored);
    const auto pixels = texture.GetPixelData();
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 5; ++column) {
        const engine::Color32 pixel = pixels[static_cast<std::size_t>(row * 5 + column)];
        const int pictureRow = 1 - row;
        const int pictureColumn = mirrored ? 4 - column : column;
        EXPECT_EQ(pixel.r, pictureRow * 5 + pictureColumn) << mirrored << row << column;
        EXPECT_EQ(pixel.g, pictureRow == 0 ? 100 : 200);
        EXPECT_EQ(pixel.b, 7);
        EXPECT_EQ(pixel.a, 255);
      }
  }
}

}  // namespace
}  // namespace tracking
