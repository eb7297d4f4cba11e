/*
 * Keeps the shown orientation in step with the requested one and the device's. Both setters store
 * their input first; under auto-rotation the device orientation is translated and shown if its
 * flag allows it, while a fixed request is shown without asking the flags.
 */
#include "engine/screen/screen.h"

#include <utility>

namespace engine {
namespace {

bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

ScreenOrientation FromDevice(DeviceOrientation d) {
  switch (d) {
    case DeviceOrientation::Portrait:
      return ScreenOrientation::Portrait;
    case DeviceOrientation::PortraitUpsideDown:
      return ScreenOrientation::PortraitUpsideDown;
    case DeviceOrientation::LandscapeLeft:
      return ScreenOrientation::LandscapeLeft;
    case DeviceOrientation::LandscapeRight:
      return ScreenOrientation::LandscapeRight;
    // Lying flat or unknown gives Unknown, which Allowed refuses, so the screen keeps its last
    // orientation.
    default:
      return ScreenOrientation::Unknown;
  }
}

}  // namespace

void Screen::SetResolution(int width, int height) {
  width_ = width;
  height_ = height;
}

bool Screen::Allowed(ScreenOrientation o) const {
  switch (o) {
    case ScreenOrientation::Portrait:
      return autorotateToPortrait;
    case ScreenOrientation::PortraitUpsideDown:
      return autorotateToPortraitUpsideDown;
    case ScreenOrientation::LandscapeLeft:
      return autorotateToLandscapeLeft;
    case ScreenOrientation::LandscapeRight:
      return autorotateToLandscapeRight;
    default:
      return false;
  }
}

// Width and height follow the orientation shown: landscape is wider than tall.
void Screen::Show(ScreenOrientation o) {
  if (o == ScreenOrientation::Unknown || o == ScreenOrientation::AutoRotation) return;
  current_ = o;
  // Swaps only when the shape disagrees: 1080x1920 becomes 1920x1080 for LandscapeLeft, and a
  // later LandscapeRight leaves it so.
  if (IsLandscape(o) != (width_ > height_)) std::swap(width_, height_);
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  requested_ = orientation;
  if (orientation == ScreenOrientation::AutoRotation) {
    ScreenOrientation fromDevice = FromDevice(device_);
    if (Allowed(fromDevice)) Show(fromDevice);
  } else {
    Show(orientation);
  }
}

void Screen::SetDeviceOrientation(DeviceOrientation orientation) {
  // Stored even under a fixed request, so that a later switch to AutoRotation can use it.
  device_ = orientation;
  if (requested_ != ScreenOrientation::AutoRotation) return;
  ScreenOrientation fromDevice = FromDevice(orientation);
  if (Allowed(fromDevice)) Show(fromDevice);
}

}  // namespace engine
