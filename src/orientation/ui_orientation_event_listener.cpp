/*
 * Polls the device orientation in a coroutine and turns changes into scene events, while also
 * controlling which directions the screen may rotate to. Awake starts the poll and sets the
 * permitted directions; Stop ends the poll and narrows them to the current one, and Restart undoes
 * both. The poll and both of these methods share one routine handle, so at most one poll is held
 * at a time. With simulate on, arrow keys raise the same events directly.
 */
#include "orientation/ui_orientation_event_listener.h"

#include "engine/engine.h"
#include "engine/input/key_code.h"
#include "platform/log.h"

namespace {

using engine::DeviceOrientation;
using engine::ScreenOrientation;

// Used for log text only; values without a case of their own read as Unknown.
const char* ScreenName(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait:
      return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
      return "AutoRotation";
    default:
      return "Unknown";
  }
}

const char* DeviceName(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::Portrait:
      return "Portrait";
    case DeviceOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight:
      return "LandscapeRight";
    case DeviceOrientation::FaceUp:
      return "FaceUp";
    case DeviceOrientation::FaceDown:
      return "FaceDown";
    default:
      return "Unknown";
  }
}

const char* Flag(bool value) { return value ? "True" : "False"; }

// The screen orientation a device orientation turns the screen to; Unknown for the others.
ScreenOrientation ScreenFor(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::Portrait:
      return ScreenOrientation::Portrait;
    case DeviceOrientation::LandscapeLeft:
      return ScreenOrientation::LandscapeLeft;
    case DeviceOrientation::LandscapeRight:
      return ScreenOrientation::LandscapeRight;
    // Face up, face down, upside down and unknown all end here, so the poll raises no events for
    // them.
    default:
      return ScreenOrientation::Unknown;
  }
}

}  // namespace

// Starting the poll first does no harm, since it waits a frame before its first reading.
void UIOrientationEventListener::Awake() {
  poll_ = StartCoroutine(CheckForOrientationChange());
  AllowScreenOrientation(true, allowLandscape, allowLandscape);
}

// The keys raise events without touching the screen or myDeviceOrientation. Left, right and up
// skip the general dimensions event, which the down key raises alone. The tests are independent,
// so two keys pressed in the same frame raise both events.
void UIOrientationEventListener::Update() {
  if (!simulate) return;
  const engine::Input& input = engine().input();
  if (input.GetKeyDown(engine::KeyCode::LeftArrow)) {
    platform::Log::Info("Pressed left");
    OnLandscapeLeft.Invoke();
  }
  if (input.GetKeyDown(engine::KeyCode::RightArrow)) {
    platform::Log::Info("Pressed right");
    OnLandscapeRight.Invoke();
  }
  if (input.GetKeyDown(engine::KeyCode::UpArrow)) {
    platform::Log::Info("Pressed up");
    OnPortrait.Invoke();
  }
  if (input.GetKeyDown(engine::KeyCode::DownArrow)) {
    platform::Log::Info("Pressed down");
    OnRectTransformDimensionsChangeListeners.Invoke();
  }
}

// Upside-down portrait is refused whatever the arguments. The flags are written before automatic
// rotation is switched on, so that it starts with the new set.
void UIOrientationEventListener::AllowScreenOrientation(bool portrait, bool landscapeLeft,
                                                        bool landscapeRight) {
  engine::Screen& screen = engine().screen();
  screen.autorotateToPortrait = portrait;
  screen.autorotateToPortraitUpsideDown = false;
  screen.autorotateToLandscapeLeft = landscapeLeft;
  screen.autorotateToLandscapeRight = landscapeRight;
  screen.SetOrientation(ScreenOrientation::AutoRotation);
  Debug(std::string("Device screen orientation: ") + ScreenName(screen.orientation()) +
        ", allow portrait: " + Flag(portrait) + ", allow landscape left: " + Flag(landscapeLeft) +
        ", allow landscape right: " + Flag(landscapeRight));
}

// The routine may have ended by itself after the component was disabled, hence the check; clearing
// the handle makes a second call harmless.
void UIOrientationEventListener::StopPoll() {
  if (poll_.IsRunning()) StopCoroutine(poll_);
  poll_ = {};
}

// The old poll is stopped first, or two would run side by side and share myDeviceOrientation.
void UIOrientationEventListener::Restart() {
  StopPoll();
  AllowScreenOrientation(true, allowLandscape, allowLandscape);
  poll_ = StartCoroutine(CheckForOrientationChange());
}

// Holds the screen where it is by leaving a single direction permitted: in LandscapeLeft the flags
// become false, true, false. In an orientation without a case the flags stay as they were.
void UIOrientationEventListener::Stop() {
  StopPoll();
  switch (engine().screen().orientation()) {
    case ScreenOrientation::LandscapeRight:
      AllowScreenOrientation(false, false, true);
      break;
    case ScreenOrientation::LandscapeLeft:
      AllowScreenOrientation(false, true, false);
      break;
    case ScreenOrientation::Portrait:
      AllowScreenOrientation(true, false, false);
      break;
    default:
      break;
  }
}

// Replaces automatic rotation with a fixed orientation until AllowScreenOrientation runs again;
// the poll is not stopped.
void UIOrientationEventListener::SwitchToPortrait() {
  Debug("Device screen orientation switched to portrait");
  engine().screen().SetOrientation(ScreenOrientation::Portrait);
}

// Goes by the screen, not the device. The specific event is raised before the general one, which
// is raised even when no case matches.
void UIOrientationEventListener::UIOrientationEvents() {
  const engine::Screen& screen = engine().screen();
  Debug("Canvas " + name() + " reports Device: " + DeviceName(screen.deviceOrientation()) +
        " screen: " + ScreenName(screen.orientation()));
  switch (screen.orientation()) {
    case ScreenOrientation::LandscapeRight:
      OnLandscapeRight.Invoke();
      break;
    case ScreenOrientation::LandscapeLeft:
      OnLandscapeLeft.Invoke();
      break;
    case ScreenOrientation::Portrait:
      OnPortrait.Invoke();
      break;
    default:
      break;
  }
  OnRectTransformDimensionsChangeListeners.Invoke();
}

engine::Routine UIOrientationEventListener::CheckForOrientationChange() {
  Debug("Started UI Orientation Check Coroutine");
  // The first reading waits for the scene's first frame, so that every element it turns has
  // started.
  co_await engine::NextFrame();
  while (true) {
    // Disabling the component ends the poll for good; enabling it again does not bring it back,
    // but Restart does.
    if (!enabled()) {
      Debug("Ended UI Orientation Check Coroutine");
      co_return;
    }
    const DeviceOrientation device =
        simulate ? simulatedOrientation : engine().screen().deviceOrientation();
    if (device != myDeviceOrientation) {
      // Stored even for orientations that raise nothing, so going from Portrait to FaceUp and back
      // raises the portrait events a second time.
      myDeviceOrientation = device;
      const ScreenOrientation wanted = ScreenFor(device);
      if (wanted != ScreenOrientation::Unknown) {
        if (!simulate) {
          while (engine().screen().orientation() != wanted) co_await engine::NextFrame();
        }
        UIOrientationEvents();
      }
    }
    co_await engine::WaitForSeconds(kPollInterval);
  }
}

// The line is built by the caller even when debug is off; the key messages in Update bypass this
// switch.
void UIOrientationEventListener::Debug(const std::string& line) const {
  if (debug) platform::Log::Info(line);
}
