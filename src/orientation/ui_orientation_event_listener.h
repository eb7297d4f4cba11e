#pragma once

#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/routines/routine.h"
#include "engine/screen/screen.h"

// Follows the device between portrait and (where allowed) the two landscape orientations: sets
// which orientations the screen may turn to, polls the device four times a second and, once the
// screen has really turned, raises the event of the new orientation and then the general event
// that the interface dimensions changed.
class UIOrientationEventListener : public engine::Component {
 public:
  static constexpr float kPollInterval = 0.25f;

  void AllowScreenOrientation(bool portrait, bool landscapeLeft, bool landscapeRight);
  void Restart();
  void Stop();
  void SwitchToPortrait();
  // Raises the events of the current screen orientation.
  void UIOrientationEvents();

  bool debug = false;
  bool simulate = false;
  engine::DeviceOrientation simulatedOrientation = engine::DeviceOrientation::Unknown;
  bool allowLandscape = false;
  engine::SceneEvent OnPortrait;
  engine::SceneEvent OnLandscapeLeft;
  engine::SceneEvent OnLandscapeRight;
  engine::SceneEvent OnRectTransformDimensionsChangeListeners;
  engine::DeviceOrientation myDeviceOrientation = engine::DeviceOrientation::Unknown;

 protected:
  void Awake() override;
  void Start() override { simulate = false; }
  void Update() override;

 private:
  engine::Routine CheckForOrientationChange();
  void StopPoll();
  void Debug(const std::string& line) const;

  engine::RoutineHandle poll_;
};
