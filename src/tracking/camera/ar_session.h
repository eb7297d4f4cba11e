#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine
namespace platform {
struct CameraFrame;
}
class ObjectTrackerBehaviour;
namespace tracking {
struct ArFrame;
}

// The AR scene's camera session: opens the run's camera while the scene is shown and closes it
// when the scene goes, shows each camera picture behind the content (the AR camera's background,
// mirrored for a camera facing the user), gives the AR camera the projection of that picture as
// it fills the screen (so content lands on the page's picture at any camera and screen shape)
// and switches the camera's torch. It also drives the scene's object trackers: when it is
// enabled it initialises each one that has no tracker yet and puts the tracker into the AR
// engine's frame pipeline, and it hands every frame to their UpdateFrame.
class ARSession : public engine::Component {
 public:
  ARSession() = default;

  // Configured in the scene: the camera that draws the pictures; none: the camera on this object.
  engine::Ref<engine::Camera> arCamera;

  // False when the run has no camera or the camera has no torch.
  bool SetTorch(bool on);
  // Asks for the device's other camera (the AR engine's switch).
  void FlipCamera();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // After the frame's changes of the screen's size, before the frame is drawn.
  void LateUpdate() override;

 private:
  void ShowPicture(const tracking::ArFrame& frame);
  void StartObjectTrackers();

  std::vector<engine::Ref<ObjectTrackerBehaviour>> objectTrackers_;

  std::array<std::shared_ptr<engine::Texture2D>, 2> pictures_;
  int next_ = 0;
  std::shared_ptr<const platform::CameraFrame> shownPicture_;  // the frame the background shows
  bool shownMirrored_ = false;
  engine::Event<const tracking::ArFrame&>::ListenerId frameListener_ = 0;
};
