/*
 * Runs the button's sprite changes as coroutines of the component. A recording is two routines
 * side by side: one repeats the pulse, the other polls stopTriggered each frame and, once it is
 * set, puts baseImage back and stops both. StopRecording therefore takes effect when that poll
 * next runs, not inside the call.
 */
#include "capture/camera_button_animation_controller.h"

#include "platform/log.h"

namespace {

bool HasButton(const engine::Ref<engine::Image>& image) {
  if (!image) platform::Log::Error("CameraButtonAnimationController: no camera button image");
  return static_cast<bool>(image);
}

}  // namespace

void CameraButtonAnimationController::Capture(float captureImageShown) {
  StartCoroutine(ShowImage(captureImage, captureImageShown));
}

void CameraButtonAnimationController::StartRecording(float durationForPulse) {
  stopTriggered = false;
  StartCoroutine(Recording(durationForPulse));
}

void CameraButtonAnimationController::StopRecording() { stopTriggered = true; }

engine::Routine CameraButtonAnimationController::ShowImage(
    std::shared_ptr<engine::Sprite> imageToshow, float durationToShow) {
  if (!HasButton(cameraButtonImage)) co_return;
  auto previous = cameraButtonImage->sprite();
  cameraButtonImage->SetSprite(std::move(imageToshow));
  co_await engine::WaitForSeconds(durationToShow);
  // Tested again because the image may have gone during the wait.
  if (cameraButtonImage) cameraButtonImage->SetSprite(previous);
  // The second wait gives the earlier sprite equal time, so a duration of 1 s makes a pulse repeat
  // every 2 s.
  co_await engine::WaitForSeconds(durationToShow);
}

engine::Routine CameraButtonAnimationController::PulseImage(
    std::shared_ptr<engine::Sprite> imageToShow, float duration) {
  for (;;) co_await engine::Run(ShowImage(imageToShow, duration));
}

engine::Routine CameraButtonAnimationController::Recording(float durationForPulse) {
  StartCoroutine(PulseImage(recordImage, durationForPulse));
  while (!stopTriggered) co_await engine::NextFrame();
  if (cameraButtonImage) cameraButtonImage->SetSprite(baseImage);
  // Last, since it ends this routine too.
  StopAllCoroutines();
}
