#pragma once

#include "engine/core/component.h"

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

// Scrubs a sound with a slider (0..1): the slider follows the playback position, and while it
// is dragged the sound is paused and its position follows the slider.
class AudioScroll : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audio;
  engine::Ref<engine::Slider> TimeLine;

  void TimeLineOnBeginDrag();
  void TimeLineOnEndDrag();

 protected:
  void Update() override;

 private:
  bool TimeLineOnDrag = false;
};
