/*
 * Holds back the first play of a bundled video until its loader raises OnAnimationFinished.
 * AfterPrepareVideo replaces the pending play with one subscription, and PlayWhenTracked drops it
 * at the first event, so it acts once.
 */
#include "content/loader/content_loader_playback_controls.h"

#include "content/loader/content_loader.h"
#include "engine/core/game_object.h"
#include "tracking/listeners/base_event_listener.h"

void ContentLoaderPlaybackControls::Awake() {
  PlaybackControls::Awake();
  if (!HasController()) return;
  listener_ = GetComponentInParent<BaseEventListener>(true);
  if (listener_) parentContentLoader = listener_->GetComponentInChildren<ContentLoader>(true);
}

void ContentLoaderPlaybackControls::OnDestroy() {
  if (subscribed_ && parentContentLoader)
    parentContentLoader->OnAnimationFinished.Remove(
        this, &ContentLoaderPlaybackControls::PlayWhenTracked);
  subscribed_ = false;
}

void ContentLoaderPlaybackControls::AfterPrepareVideo() {
  // Without a loader, or with one already done, the pending play stays untouched.
  if (!parentContentLoader || parentContentLoader->doneAnimating) return;
  // Cleared so that the event alone starts the player.
  afterPlayerPrepared = nullptr;
  if (subscribed_) return;
  parentContentLoader->OnAnimationFinished.Add(this,
                                               &ContentLoaderPlaybackControls::PlayWhenTracked);
  subscribed_ = true;
}

void ContentLoaderPlaybackControls::PlayWhenTracked() {
  if (subscribed_ && parentContentLoader)
    parentContentLoader->OnAnimationFinished.Remove(
        this, &ContentLoaderPlaybackControls::PlayWhenTracked);
  subscribed_ = false;
  // Tested when the event arrives, since the state may have changed during the entrance.
  if (!listener_ || !listener_->On() || !controller) return;
  if (engine::VideoPlayer* player = controller->VideoPlayer()) player->Play();
}
