#pragma once

#include "engine/core/object.h"
#include "media/playback_controls.h"

class BaseEventListener;
class ContentLoader;

// The playback controls of a video inside a content bundle: the play that follows the video's
// first preparation waits until the target's content loader has finished its entrance, and then
// starts only while the target is tracked. Later commands, or a loader already done, run as
// usual.
class ContentLoaderPlaybackControls : public PlaybackControls {
 public:
  // The loader under the same target: found when the controls are made.
  engine::Ref<ContentLoader> parentContentLoader;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void AfterPrepareVideo() override;

 private:
  void PlayWhenTracked();

  engine::Ref<BaseEventListener> listener_;
  bool subscribed_ = false;
};
