#pragma once

namespace engine {

enum class ScreenOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};
enum class DeviceOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  FaceUp,
  FaceDown
};

// The screen the application draws on, and the physical orientation of the device holding it.
// With auto-rotation, turning the device to an allowed orientation turns the screen with it.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int width() const { return width_; }
  int height() const { return height_; }
  void SetResolution(int width, int height);
  float dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }

  // The orientation the screen currently shows (never AutoRotation).
  ScreenOrientation orientation() const { return current_; }
  // Requesting AutoRotation lets the device orientation decide among the allowed ones.
  ScreenOrientation requestedOrientation() const { return requested_; }
  void SetOrientation(ScreenOrientation orientation);

  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;

  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int value) { sleepTimeout_ = value; }

  DeviceOrientation deviceOrientation() const { return device_; }
  void SetDeviceOrientation(DeviceOrientation orientation);

 private:
  bool Allowed(ScreenOrientation orientation) const;
  void Show(ScreenOrientation orientation);

  int width_ = 1080;
  int height_ = 1920;
  float dpi_ = 160.f;
  ScreenOrientation requested_ = ScreenOrientation::AutoRotation;
  ScreenOrientation current_ = ScreenOrientation::Portrait;
  DeviceOrientation device_ = DeviceOrientation::Portrait;
  int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
