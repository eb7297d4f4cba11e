#pragma once

#include <memory>
#include <string>

#include "capture/screen_recording.h"
#include "engine/core/component.h"
#include "platform/capture/microphone.h"

// The recorder's ready-made replay camera: a start/stop recorder of the screen as its cameras
// draw it (without the interface), with the microphone or else the scene's in-game sound, at a
// frame size of its own. It keeps its files to itself: each finished one stays in the data
// folder's "Replays" and is logged.
class ReplayCam : public engine::Component {
 public:
  // 0 and 0: the screen's size.
  int width = 0;
  int height = 0;
  int frameRate = 30;
  bool recordMicrophone = false;

  void StartRecording();
  void StopRecording();
  bool isRecording() const { return recording_ != nullptr; }
  const std::string& lastRecording() const { return lastRecording_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<ScreenRecording> recording_;
  std::shared_ptr<platform::MicrophoneDevice> microphone_;
  std::string lastRecording_;
};
