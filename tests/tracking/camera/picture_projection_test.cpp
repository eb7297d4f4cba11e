#include "tracking/camera/picture_projection.h"

#include <gtest/gtest.h>

namespace tracking {
namespace {

struct Case {
  const char* name;
  platform::CameraIntrinsics camera;
  engine::BackgroundFit fit;
  int viewportWidth, viewportHeight;
  // A picture pixel (from the top-left) and where the background shows it (pixels from the
  // viewport's lower left).
  double u, v;
  double screenX, screenY;
};

platform::CameraIntrinsics Centred(int width, int height, double focal) {
  return {width, height, focal, focal, width / 2.0, height / 2.0};
}

// A point the camera sees at picture pixel (u, v) lands on the screen where the background shows
// that pixel, for every pair of camera and screen shapes: Fill scales the picture to cover the
// screen and cuts the overflow (a 720x1280 picture on 1280x720 shows rows 437.5..842.5).
TEST(PictureProjection, PutsWhatTheCameraSeesWhereTheBackgroundShowsIt) {
  const Case cases[] = {
      {"portrait camera, landscape screen: left edge", Centred(720, 1280, 1100),
       engine::BackgroundFit::Fill, 1280, 720, 0, 640, 0, 360},
      {"portrait camera, landscape screen: top right", Centred(720, 1280, 1100),
       engine::BackgroundFit::Fill, 1280, 720, 720, 437.5, 1280, 720},
      {"landscape camera, portrait screen: top centre", Centred(1280, 720, 620),
       engine::BackgroundFit::Fill, 720, 1280, 640, 0, 360, 1280},
      {"landscape camera, portrait screen: bottom right", Centred(1280, 720, 620),
       engine::BackgroundFit::Fill, 720, 1280, 842.5, 720, 720, 0},
      {"portrait camera on a larger portrait screen", Centred(360, 640, 554),
       engine::BackgroundFit::Fill, 720, 1280, 90, 160, 180, 960},
      {"landscape camera, landscape screen", Centred(640, 360, 400), engine::BackgroundFit::Fill,
       1280, 720, 160, 90, 320, 540},
      {"off-centre principal point",
       {640, 480, 500, 520, 300, 260},
       engine::BackgroundFit::Fill,
       640,
       480,
       300,
       260,
       300,
       220},
      {"off-centre principal point, corner",
       {640, 480, 500, 520, 300, 260},
       engine::BackgroundFit::Fill,
       640,
       480,
       0,
       0,
       0,
       480},
      {"fit leaves bands", Centred(640, 480, 500), engine::BackgroundFit::Fit, 640, 640, 0, 0, 0,
       560},
  };
  for (const Case& c : cases) {
    const engine::Matrix4x4 projection =
        PictureProjection(c.camera, c.fit, c.viewportWidth, c.viewportHeight, 0.05f, 50.f);
    // The camera's frame: x right, y up, seen at depth 2; view space looks down -z.
    const double depth = 2;
    const engine::Vector3 seen{static_cast<float>((c.u - c.camera.cx) / c.camera.fx * depth),
                               static_cast<float>((c.camera.cy - c.v) / c.camera.fy * depth),
                               static_cast<float>(-depth)};
    const engine::Vector3 clip = projection.MultiplyPoint(seen);
    EXPECT_NEAR((clip.x + 1) / 2 * c.viewportWidth, c.screenX, 0.5) << c.name;
    EXPECT_NEAR((clip.y + 1) / 2 * c.viewportHeight, c.screenY, 0.5) << c.name;
    EXPECT_GT(clip.z, -1) << c.name;
    EXPECT_LT(clip.z, 1) << c.name;
  }
}

}  // namespace
}  // namespace tracking
