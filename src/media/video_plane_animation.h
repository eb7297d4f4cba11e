#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/routines/routine.h"
#include "media/video_controller.h"

// Lifts the video plane off the printed page, with its shadow growing beneath it, once the
// content loader's intro animation has ended (or when MovePlane is called).
class VideoPlaneAnimation : public engine::Component {
 public:
  VideoPlaneAnimation() : Component(false) {}

  engine::Ref<VideoController> controller;
  engine::Ref<engine::GameObject> shadowPlane;
  float height = -0.2f;
  float duration = 4.0f;
  float finalScaleRatio = 1.17f;
  engine::Vector3 initialScale;
  engine::Vector3 finalScale;

  void MovePlane();

 protected:
  void Start() override;

 private:
  engine::Routine WaitForIntro();
  engine::Routine Move();
};
