/*
 * Runs a video plane from preparation to replay. Start hides the plane, sets the buttons and
 * subscribes to the listener; a found target then leads to PrepareVideo the first time and to
 * PlayVideo later. PrepareVideo waits for the player and then for the content's intro before it
 * plays and lifts the plane. The handlers and routines work together through isDetected,
 * isPreparing, isPrepared and isPaused, which are read again after waits because the target or the
 * player may have changed meanwhile.
 */
#include "media/stream_video.h"

#include <fmt/format.h>

#include "content_store/records/file_loader.h"
#include "content_store/records/scene_utilities.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "media/content_address.h"
#include "media/media_lookup.h"
#include "media/stored_video_path.h"
#include "platform/log.h"
#include "tracking/image_targets/image_target_controller.h"
#include "tracking/listeners/base_event_listener.h"

namespace {

// Buttons and the shadow plane are optional, so unset ones are skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void StreamVideo::Start() {
  thisMeshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (thisMeshRenderer) thisMeshRenderer->SetEnabled(false);
  Show(shadowPlane, false);
  Show(playButton, !hideControls);
  Show(pauseButton, false);
  Show(resetButton, false);
  if (loadingSprite) loadingSprite->gameObject().SetActive(false);
  // Taken before any preparation starts, because KeepRatio computes the plane's shape from this
  // scale.
  obj_scale = transform().localScale();
  if (prepareVideoOnStart) StartCoroutine(PrepareVideo());
  imageTargetListener = media::ListenerAbove(*this);
  if (imageTargetListener) {
    imageTargetListener->ImageFound.AddListener(this, &StreamVideo::TargetFound);
    imageTargetListener->ImageLost.AddListener(this, &StreamVideo::TargetLost);
  }
  engine::GameObject* parent = gameObject().parent();
  const ImageTargetController* target =
      parent ? parent->GetComponentInParent<ImageTargetController>(true) : nullptr;
  // A target that is already tracked may have reported its find before the handlers above were
  // added, so the plane is shown and prepared here without waiting for the event.
  if (target && target->Tracked) {
    isDetected = true;
    if (thisMeshRenderer) thisMeshRenderer->SetEnabled(true);
    isPreparing = true;
    StartCoroutine(PrepareVideo());
  }
}

void StreamVideo::OnDestroy() {
  if (imageTargetListener) {
    imageTargetListener->ImageFound.RemoveListener(this, &StreamVideo::TargetFound);
    imageTargetListener->ImageLost.RemoveListener(this, &StreamVideo::TargetLost);
  }
  if (videoPlayer) videoPlayer->loopPointReached.Remove(this, &StreamVideo::OnEndReached);
}

void StreamVideo::TargetFound() {
  // Recorded even when resuming is off, because PrepareVideo reads it to decide whether autoplay
  // may start.
  isDetected = true;
  if (!resumeOnFound) return;
  if (isPrepared) {
    // Set when the viewer paused or when a prepared video has not been played yet; such a video
    // stays as it is. A pause by tracking loss leaves the flag false, so that video resumes.
    if (isPaused) return;
    platform::Log::Info("Resuming Play " + ParentName());
    StartCoroutine(PlayVideo());
    return;
  }
  if (isPreparing) return;
  platform::Log::Info("Playing New Video " + ParentName());
  isPreparing = true;
  StartCoroutine(PrepareVideo());
}

void StreamVideo::TargetLost() {
  isDetected = false;
  if (isPrepared) TrackingPause();
}

// Leaves isPaused untouched, unlike Pause(), so that TargetFound can tell a lost target from a
// pause by the viewer.
void StreamVideo::TrackingPause() {
  platform::Log::Info("Pausing Video " + ParentName());
  if (videoPlayer) videoPlayer->Pause();
}

engine::Routine StreamVideo::PrepareVideo() {
  engine::VideoPlayer* player = gameObject().GetComponent<engine::VideoPlayer>();
  if (!player) player = gameObject().AddComponent<engine::VideoPlayer>();
  videoPlayer = player;
  player->isLooping = loopVideo;
  player->skipOnDrop = true;
  // Removing first keeps the handler registered once when the same player is prepared again.
  player->loopPointReached.Remove(this, &StreamVideo::OnEndReached);
  player->loopPointReached.Add(this, &StreamVideo::OnEndReached);
  videoToPlay = player->clip;
  player->playOnAwake = false;
  if (!mute) {
    engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
    if (!source) source = gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    audioSource = source;
  }
  player->source = engine::VideoSource::Url;
  // Not streamed: kept on the device under the target's name and played from there, as the video
  // controller does.
  const std::optional<std::filesystem::path> localPath =
      streamVideo ? std::nullopt : media::StoredVideoPath(*this, videoUrl);
  if (localPath) {
    co_await engine::Run(CacheVideo(*localPath));
    // The player may be destroyed during the download, and the raw pointer used below would then
    // dangle.
    if (!videoPlayer) co_return;
    player->url = localPath->string();
  } else {
    player->url = media::ContentAddress(videoUrl);
  }
  if (!mute && audioSource) {
    player->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
    player->SetControlledAudioTrackCount(1);
    player->EnableAudioTrack(0, true);
    player->SetTargetAudioSource(0, audioSource.get());
  }
  platform::Log::Info("Preparing Video " + ParentName());
  player->Prepare();
  // Ends for a destroyed player too, as the wait would otherwise go on for good.
  co_await engine::WaitUntil([this] { return !videoPlayer || videoPlayer->isPrepared(); });

  KeepRatio();
  isPreparing = false;
  isPrepared = true;
  platform::Log::Info("Done Preparing Video");
  if (loadingSprite) loadingSprite->gameObject().SetActive(false);
  // A prepared video counts as paused until something plays it.
  isPaused = true;

  co_await engine::WaitUntil([this] { return media::ContentIntroDone(*this); });
  platform::Log::Info("AnimationEnded");
  if (autoPlay) {
    // The player can vanish while the intro runs. Preparation then starts over, and this run ends
    // here so that only the new one lifts the plane.
    if (isDetected && !videoPlayer) {
      platform::Log::Info("Restarting preparations.");
      isPrepared = false;
      StartCoroutine(PrepareVideo());
      co_return;
    }
    if (isDetected) {
      videoPlayer->Play();
      isPaused = false;
      if (!hideControls) {
        Show(playButton, false);
        Show(pauseButton, true);
        // Lights the pause sign for half a second. A tap on pause within that time already counts
        // as the confirming one and pauses at once.
        StartCoroutine(WaitForPause(0.5f));
      }
      if (!mute && audioSource) audioSource->Play();
      platform::Log::Info("Playing Video " + ParentName());
    } else if (videoPlayer) {
      videoPlayer->Pause();
      // The target was lost before autoplay could start. Clearing the flag lets the next found
      // start the video through PlayVideo.
      isPaused = false;
    }
  }
  StartCoroutine(MoveImage());
}

engine::Routine StreamVideo::PlayVideo() {
  if (!hideControls) {
    Show(playButton, false);
    Show(resetButton, false);
  }
  // Without a player, the whole preparation runs first, including its wait for the intro.
  if (!videoPlayer) co_await engine::Run(PrepareVideo());
  if (!videoPlayer) co_return;
  platform::Log::Info("Playing Video " + ParentName());
  videoPlayer->isLooping = loopVideo;
  isPaused = false;
  videoPlayer->Play();
  if (!hideControls) {
    Show(pauseButton, true);
    StartCoroutine(WaitForPause(0.5f));
  }
  if (!mute && audioSource) audioSource->Play();
}

void StreamVideo::Play() { StartCoroutine(PlayVideo()); }

void StreamVideo::Pause() {
  if (!videoPlayer) {
    platform::Log::Info("No video player.");
    return;
  }
  // Second tap: the confirmation time opened by an earlier tap is still running, so the video is
  // really paused.
  if (waitingForPauseConfirmation) {
    Show(pauseButton, false);
    platform::Log::Info("Pausing Video " + ParentName());
    isPaused = true;
    videoPlayer->Pause();
    Show(playButton, true);
    return;
  }
  // First tap: playback goes on, and a second tap within 1.5 s pauses it.
  StartCoroutine(WaitForPause(1.5f));
  platform::Log::Info("Starting WaitForPause on " + ParentName());
}

void StreamVideo::Restart() {
  // Has to come first, since ResetVideo stops all coroutines and would end a PlayVideo started
  // before it.
  ResetVideo();
  StartCoroutine(PlayVideo());
}

void StreamVideo::ResetVideo() {
  isPrepared = false;
  StopAllCoroutines();
  // StopAllCoroutines may cut WaitForPause off before it clears its flag and sign, so both are
  // reset here.
  waitingForPauseConfirmation = false;
  SetPauseSprite(false);
  if (videoPlayer) videoPlayer->Stop();
  if (audioSource) audioSource->Stop();
}

// Switches only the sprite's renderer; the button object stays active while its sign is dark.
void StreamVideo::SetPauseSprite(bool lit) {
  if (!pauseButton) return;
  if (auto* sprite = pauseButton->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(lit);
}

engine::Routine StreamVideo::WaitForPause(float seconds) {
  waitingForPauseConfirmation = true;
  SetPauseSprite(true);
  co_await engine::WaitForSeconds(seconds);
  waitingForPauseConfirmation = false;
  SetPauseSprite(false);
}

void StreamVideo::OnEndReached(engine::VideoPlayer* player) {
  if (loopVideo || !player) return;
  player->Stop();
  Show(pauseButton, false);
  Show(resetButton, true);
}

void StreamVideo::KeepRatio() {
  if (!keepAspectRatio || !videoPlayer) return;
  const auto texture = videoPlayer->texture();
  const float width = static_cast<float>(texture ? texture->width() : videoPlayer->width());
  const float height = static_cast<float>(texture ? texture->height() : videoPlayer->height());
  // Without a picture size the division below has no usable result, so the plane keeps its shape.
  if (width <= 0 || height <= 0) return;
  const float ratio = width / height;
  platform::Log::Info(fmt::format("{} = {} : {}", ratio, width, height));
  // The width stays and the height follows: a 1920 x 1080 video gives a ratio of 1.778, so a plane
  // 1.6 wide becomes 0.9 high.
  transform().SetLocalScale({obj_scale.x, obj_scale.x / ratio, obj_scale.z});
  for (const auto& button : {playButton, pauseButton, resetButton}) {
    if (!button) continue;
    const engine::Vector3 scale = button->transform().localScale();
    // Undoes the plane's stretch for buttons that are its children. With the plane at 1.6 x 0.9, a
    // button of x 0.1 gets y 0.178, and both sides come out at 0.16.
    button->transform().SetLocalScale({scale.x, ratio * scale.x, scale.z});
  }
}

// Moves the plane along z to `height` over four seconds. As t falls from 4 to 0, p rises from 0 to
// 1 and e = p(2 - p) flattens towards the end: t = 2 gives p = 0.5 and e = 0.75. Each step starts
// from the current position, not the first one, so the steps add up and most of the way is covered
// early.
engine::Routine StreamVideo::MoveImage() {
  Show(shadowPlane, true);
  double t = 4.0;
  while (t > 0) {
    t -= engine().time().deltaTime();
    const float p = static_cast<float>(1.0 - 0.25 * t);
    const float e = p * (2 - p);
    const engine::Vector3 current = transform().localPosition();
    transform().SetLocalPosition(engine::Vector3::Lerp(current, {current.x, current.y, height}, e));
    co_await engine::NextFrame();
  }
}

void StreamVideo::FillLoadingCircle(float percent) {
  if (Orvanta::SceneManagement::SceneUtilities::debugEnabled)
    platform::Log::Info(fmt::format("video done: {}", percent));
  if (loadingSprite) loadingSprite->SetFillAmount(percent);
}

// The path is taken by value, and the loader is a local of the coroutine, so both last until the
// download ends.
engine::Routine StreamVideo::CacheVideo(std::filesystem::path localPath) {
  Orvanta::SceneManagement::FileLoader loader(engine().services().web, platform::WebPurpose::Media);
  co_await engine::Run(loader.DownloadFileCoroutine(media::ContentAddress(videoUrl), localPath));
}

std::string StreamVideo::ParentName() const { return media::ParentName(*this); }
