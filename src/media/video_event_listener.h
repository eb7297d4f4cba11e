#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "media/playback_controls.h"

class BaseEventListener;

// Ties a target's found and lost to a video's controls: lost pauses; found plays again
// (`autoResume`) or keeps it paused with the play button shown. A video never set going (it
// arrived while its page was lost) starts on the next find whatever `autoResume` says: whoever
// waits for it to be prepared, such as the content loader, is not left waiting.
class VideoEventListener : public engine::Component {
 public:
  VideoEventListener() : Component(false) {}

  bool autoResume = false;
  engine::Ref<BaseEventListener> eventListener;
  engine::Ref<PlaybackControls> controls;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Found();
  void Lost();
  void Prepared() { prepared_ = true; }

  engine::Ref<VideoController> video_;
  bool prepared_ = false;
};
