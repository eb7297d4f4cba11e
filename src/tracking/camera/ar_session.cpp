#include "tracking/camera/ar_session.h"

#include "engine/engine.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "platform/log.h"
#include "platform/tracking/camera_device.h"
#include "tracking/ar_engine/ar_engine.h"

void ARSession::OnEnable() {
  if (!arCamera) arCamera = GetComponent<engine::Camera>();
  auto& ar = engine().system<tracking::ArEngine>();
  frameListener_ =
      ar.frameUpdated.Add([this](const tracking::ArFrame& frame) { ShowPicture(frame); });
  platform::CameraDevice* camera = ar.camera();
  if (!camera) {
    platform::Log::Info("AR session without a camera: the trackers get frames without pictures");
    return;
  }
  if (camera->IsOpen()) return;
  if (std::string error = camera->Open(); !error.empty())
    platform::Log::Error("The AR camera cannot open: " + error);
}

void ARSession::OnDisable() {
  auto& ar = engine().system<tracking::ArEngine>();
  ar.frameUpdated.Remove(frameListener_);
  if (arCamera && arCamera->backgroundTexture == picture_) arCamera->backgroundTexture = nullptr;
  if (platform::CameraDevice* camera = ar.camera()) camera->Close();
}

bool ARSession::SetTorch(bool on) {
  platform::CameraDevice* camera = engine().system<tracking::ArEngine>().camera();
  return camera && camera->SetTorch(on);
}

void ARSession::ShowPicture(const tracking::ArFrame& frame) {
  if (!arCamera || !frame.input || !frame.input->HasPixels()) return;
  const platform::CameraFrame& input = *frame.input;
  if (!picture_ || picture_->width() != input.width || picture_->height() != input.height)
    picture_ = std::make_shared<engine::Texture2D>(input.width, input.height);
  // Camera pictures run from the top row, textures from the bottom one.
  pixels_.resize(static_cast<std::size_t>(input.width) * input.height);
  for (int row = 0; row < input.height; ++row) {
    const std::uint8_t* source = &input.rgb[static_cast<std::size_t>(row) * input.width * 3];
    engine::Color32* target =
        &pixels_[static_cast<std::size_t>(input.height - 1 - row) * input.width];
    for (int x = 0; x < input.width; ++x)
      target[x] = {source[3 * x], source[3 * x + 1], source[3 * x + 2], 255};
  }
  picture_->SetPixels32(pixels_);
  picture_->Apply();
  arCamera->backgroundTexture = picture_;
}
