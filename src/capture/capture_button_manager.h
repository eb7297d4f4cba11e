#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/routines/routine.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rich_text.h"

// The one capture button: a tap shorter than the tap window takes a photo (onTap), a press held
// a second past it starts a video (onTouchDown) that runs on after release, and any press while
// recording stops it (onTouchUp) once its window has passed. The label counts the recording up.
class CaptureButtonManager : public engine::Component,
                             public engine::PointerDownHandler,
                             public engine::PointerUpHandler {
 public:
  static constexpr float kTapWindowSeconds = 0.2f;
  static constexpr float kHoldToRecordSeconds = 1.0f;

  engine::Ref<engine::RichText> timerText;
  std::shared_ptr<engine::AudioClip> recordStart;
  std::shared_ptr<engine::AudioClip> recordStop;
  engine::SceneEvent onTouchDown;
  engine::SceneEvent onTouchUp;
  engine::SceneEvent onTap;
  float maxRecordingTimeInSeconds = 10;

  void OnPointerDown(const engine::PointerEventData& pointer) override;
  void OnPointerUp(const engine::PointerEventData& pointer) override;
  void StartStopRecording();
  engine::Routine Countdown();
  engine::Routine StartTimer();

  bool isRecording() const { return isRecording_; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
  bool pressed = false;
  bool isRecording_ = false;
  double timer = 0;
  double holdTime = 0;
};
