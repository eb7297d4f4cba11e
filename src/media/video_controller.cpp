/*
 * Creates, configures and gives up the player of one video plane. PrepareVideo gets a player, lets
 * SetUpPlayer configure it, chooses clip, stored file or address, and raises videoPlayerPrepared
 * once it is ready. DestroyPlayer drops the player and raises videoPlayerDestroyed, after which
 * PrepareVideo can build a new one. The videoPlayer reference is the shared state: it is tested
 * after each wait, because the player may be destroyed in between.
 */
#include "media/video_controller.h"

#include <fmt/format.h>

#include "content_store/records/file_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "media/content_address.h"
#include "media/media_lookup.h"
#include "media/playback_interfaces.h"
#include "media/stored_video_path.h"
#include "platform/log.h"
#include "tracking/targets/target_manager.h"

engine::Routine VideoController::PrepareVideo() {
  // A held player means a preparation has already begun; a second call returns at once and does
  // not wait for that one to finish.
  if (videoPlayer) co_return;
  engine::VideoPlayer* player = gameObject().GetComponent<engine::VideoPlayer>();
  // A player the register destroyed this frame is still attached until the frame ends.
  if (player && player->IsDestroying()) player = nullptr;
  if (!player) {
    player = gameObject().AddComponent<engine::VideoPlayer>();
    // Only a player added here is entered in the manager's register; one already on the object is
    // used without that step.
    if (auto* manager = engine().FindObjectOfType<TargetManager>(true))
      manager->AddVideoPlayer(*this);
  }
  videoPlayer = player;
  SetUpPlayer(*player);

  // SetUpPlayer has just copied videoToPlay into the player, so an empty clip means the video
  // comes from its address. It also set the source to VideoClip, which has to be changed here.
  if (!player->clip) {
    player->source = engine::VideoSource::Url;
    const std::optional<std::filesystem::path> localPath =
        streamVideo ? std::nullopt : media::StoredVideoPath(*this, videoUrl);
    if (localPath) {
      co_await engine::Run(CacheVideo(*localPath));
      // The player may have been destroyed during the download, so the raw pointer must not be
      // used before this test.
      if (!videoPlayer) co_return;
      player->url = localPath->string();
    } else {
      player->url = media::ContentAddress(videoUrl);
    }
  }

  platform::Log::Info("Preparing Video " + ParentName());
  // Cleared before Prepare, so that an error reported by the new attempt is kept.
  playError_.clear();
  player->Prepare();
  // A player that failed stays unprepared: its controls keep showing the preparation, and the
  // content loader reads HasFailed() to show the rest of the content.
  co_await engine::WaitUntil([this] { return !videoPlayer || videoPlayer->isPrepared(); });
  if (!videoPlayer) co_return;
  // The plane gets its shape before the event, so handlers see it in its final size.
  KeepRatio();
  platform::Log::Info("Done Preparing Video");
  videoPlayerPrepared.Raise();
}

void VideoController::SetUpPlayer(engine::VideoPlayer& player) {
  player.isLooping = loopVideo;
  player.skipOnDrop = true;
  player.playOnAwake = false;
  player.clip = videoToPlay;
  player.source = engine::VideoSource::VideoClip;
  // Removing before adding keeps each handler registered once on a player that was set up before.
  player.loopPointReached.Remove(this, &VideoController::OnEndReached);
  player.loopPointReached.Add(this, &VideoController::OnEndReached);
  player.errorReceived.Remove(this, &VideoController::OnPlayError);
  player.errorReceived.Add(this, &VideoController::OnPlayError);
  // A muted video returns before an audio source is looked up or added.
  if (mute) {
    player.audioOutputMode = engine::VideoAudioOutputMode::None;
    return;
  }
  player.audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
  engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
  if (!source) source = gameObject().AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  audioSource = source;
  player.SetControlledAudioTrackCount(1);
  player.EnableAudioTrack(0, true);
  player.SetTargetAudioSource(0, source);
}

engine::Routine VideoController::CacheVideo(std::filesystem::path localPath) {
  Orvanta::SceneManagement::FileLoader loader(engine().services().web, platform::WebPurpose::Media);
  co_await engine::Run(loader.DownloadFileCoroutine(media::ContentAddress(videoUrl), localPath));
}

void VideoController::DestroyPlayer() {
  // The player stays attached until the frame ends, so its handlers are removed before it is
  // destroyed.
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    player->loopPointReached.Remove(this, &VideoController::OnEndReached);
    player->errorReceived.Remove(this, &VideoController::OnPlayError);
    engine::Destroy(player);
  }
  // Cleared before the event, so a handler that asks for a new preparation is not turned away by
  // the check in PrepareVideo. The event is raised even when no player was held.
  videoPlayer = nullptr;
  videoPlayerDestroyed.Raise();
}

void VideoController::KeepRatio() {
  if (!keepAspectRatio || !videoPlayer) return;
  const auto texture = videoPlayer->texture();
  const float width = static_cast<float>(texture ? texture->width() : videoPlayer->width());
  const float height = static_cast<float>(texture ? texture->height() : videoPlayer->height());
  if (width <= 0 || height <= 0) {
    platform::Log::Warning("The video " + VideoName() +
                           " has no picture size; its plane keeps its shape");
    return;
  }
  const float ratio = width / height;
  platform::Log::Info(fmt::format("{} = {} : {}", ratio, width, height));
  const engine::Vector3 scale = transform().localScale();
  // Width is kept and height derived: 1280 x 720 gives 1.778, so an x of 0.8 yields a y of 0.45.
  // Repeated calls give the same shape because x does not change.
  transform().SetLocalScale({scale.x, scale.x / ratio, scale.z});
  if (controlsInterface) controlsInterface->ScaleButtons(ratio);
}

void VideoController::OnEndReached(engine::VideoPlayer* player) {
  if (!loopVideo && player) player->Stop();
}

void VideoController::OnPlayError(engine::VideoPlayer*, const std::string& message) {
  // HasFailed() tests for a non-empty text, so an error without a message needs a substitute to
  // count as a failure.
  playError_ = message.empty() ? "unknown error" : message;
  platform::Log::Error(
      fmt::format("The video {} of {} cannot play: {}", VideoName(), ParentName(), playError_));
}

// Only unhooks the handlers; unlike DestroyPlayer, it neither destroys the player nor raises an
// event.
void VideoController::OnDestroy() {
  if (!videoPlayer) return;
  videoPlayer->loopPointReached.Remove(this, &VideoController::OnEndReached);
  videoPlayer->errorReceived.Remove(this, &VideoController::OnPlayError);
}

std::string VideoController::ParentName() const { return media::ParentName(*this); }
