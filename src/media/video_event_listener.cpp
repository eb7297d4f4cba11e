/*
 * Links image found and lost events to a video's controls. Awake removes the component when its
 * object has no video controller, Start finds the listener and controls and subscribes, and
 * OnDestroy takes the subscriptions back. Between those, Found and Lost drive the controls, and
 * Prepared sets the flag that Found reads.
 */
#include "media/video_event_listener.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "tracking/listeners/base_event_listener.h"

void VideoEventListener::Awake() {
  if (gameObject().GetComponent<VideoController>()) return;
  platform::Log::Warning("No video controller available. Cannot enable playback controls.");
  engine::Destroy(this);
}

void VideoEventListener::Start() {
  // Once Awake has given up on this object, nothing may be subscribed here.
  if (IsDestroying()) return;
  if (!eventListener) eventListener = gameObject().GetComponentInParent<BaseEventListener>(true);
  if (!eventListener) {
    platform::Log::Warning("No ArEventListener available. Cannot enable playback controls.");
    engine::Destroy(this);
    return;
  }
  if (!controls) controls = gameObject().GetComponent<PlaybackControls>();
  if (!controls) {
    platform::Log::Warning("No playback controls available. Creating simple playback controls.");
    controls = gameObject().AddComponent<BasicPlaybackControls>();
  }
  video_ = gameObject().GetComponent<VideoController>();
  if (video_) video_->videoPlayerPrepared.Add(this, &VideoEventListener::Prepared);
  eventListener->ImageFound.AddListener(this, &VideoEventListener::Found);
  eventListener->ImageLost.AddListener(this, &VideoEventListener::Lost);
  // The image may have been found before the subscription above, and that event would then be
  // missed, so the current state is checked once.
  if (eventListener->On()) controls->Play();
}

void VideoEventListener::OnDestroy() {
  if (video_) video_->videoPlayerPrepared.Remove(this, &VideoEventListener::Prepared);
  if (!eventListener) return;
  eventListener->ImageFound.RemoveListener(this, &VideoEventListener::Found);
  eventListener->ImageLost.RemoveListener(this, &VideoEventListener::Lost);
}

void VideoEventListener::Found() {
  if (!controls) return;
  // With autoResume off, the first find of an unprepared video plays it; after Prepared has run,
  // the next find pauses instead.
  const bool setGoing = prepared_ || controls->startedPrepare;
  if (autoResume || !setGoing)
    controls->Play();
  else
    controls->Pause();
}

void VideoEventListener::Lost() {
  if (controls) controls->Pause();
}
