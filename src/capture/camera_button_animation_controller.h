#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"

// Swaps the capture button's sprite: a flash of the photo sprite on a capture, and a pulse of
// the recording sprite while a video is recorded, back to the idle sprite when it stops.
class CameraButtonAnimationController : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> baseImage;
  std::shared_ptr<engine::Sprite> captureImage;
  std::shared_ptr<engine::Sprite> recordImage;
  engine::Ref<engine::Image> cameraButtonImage;

  void Capture(float captureImageShown = 0.2f);
  void StartRecording(float durationForPulse = 1.0f);
  void StopRecording();

  // Shows the sprite for `durationToShow`, then the one before it for as long again.
  engine::Routine ShowImage(std::shared_ptr<engine::Sprite> imageToshow, float durationToShow);
  engine::Routine Recording(float durationForPulse);
  engine::Routine PulseImage(std::shared_ptr<engine::Sprite> imageToShow, float duration);

 private:
  bool stopTriggered = false;
};
