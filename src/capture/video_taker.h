#pragma once

#include <memory>

#include "capture/replay_cam.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A one-button record toggle over the replay camera of a parent object: a sound at start and
// stop, the red dot while idle, and the elapsed time in its place while recording.
class VideoTaker : public engine::Component {
 public:
  VideoTaker() : Component(false) {}

  std::shared_ptr<engine::AudioClip> startSound;
  std::shared_ptr<engine::AudioClip> stopSound;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Image> redDot;

  void StartStopVideoRecording();
  engine::Routine StartTimer();

  bool recording() const { return isRecording; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<ReplayCam> replayCam;
  bool isRecording = false;
  double timer = 0;
};
