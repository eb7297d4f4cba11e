#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

// Shows "elapsed - total" under a playing video, refreshed every second, hidden while it is not
// playing.
class VideoPlayerTimer : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::Text> timerText;
  std::string currentTime;
  std::string videoLenght;
  bool timerRunning = false;

  // Minutes and seconds below an hour, hours, minutes and seconds from an hour on.
  static std::string PrettyTimeFormat(double seconds);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine Timer();
};
