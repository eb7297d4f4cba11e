#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/routines/routine.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "media/playback_interfaces.h"
#include "tracking/targets/content_video.h"
#include "tracking/targets/video_player_holder.h"

// Owns the video player of one video plane: sets it up on the first preparation (from a clip, a
// streamed URL, or a URL downloaded once under "/Videos/<target>/" and played from there), keeps
// the plane at the video's aspect ratio and tells its controls when the player is prepared or
// was destroyed by the target manager's register of players.
class VideoController : public engine::Component, public VideoPlayerHolder, public ContentVideo {
 public:
  using ClipState = VideoClipState;
  using EventHandler = engine::Event<>;

  VideoController() : Component(false) {}

  // Configured in the scene or by the content.
  std::shared_ptr<engine::VideoClip> videoToPlay;
  std::string videoUrl;
  bool keepAspectRatio = false;
  bool loopVideo = false;
  bool mute = false;
  bool streamVideo = true;

  engine::Ref<IPlaybackInterface> controlsInterface;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::AudioSource> audioSource;
  EventHandler videoPlayerDestroyed;
  EventHandler videoPlayerPrepared;

  bool IsPrepared() const override { return videoPlayer && videoPlayer->isPrepared(); }
  // Since the last preparation began, the player reported an error.
  bool HasFailed() const override { return !playError_.empty(); }
  std::string VideoName() const { return videoToPlay ? videoToPlay->name : videoUrl; }
  engine::VideoPlayer* VideoPlayer() const { return videoPlayer.get(); }
  void PlaybackInterface(IPlaybackInterface* controls) { controlsInterface = controls; }

  engine::Routine PrepareVideo();
  void DestroyPlayer() override;
  void KeepRatio();
  engine::Routine CacheVideo(std::filesystem::path localPath);
  void OnEndReached(engine::VideoPlayer* player);
  void OnPlayError(engine::VideoPlayer* player, const std::string& message);

 protected:
  void OnDestroy() override;

 private:
  void SetUpPlayer(engine::VideoPlayer& player);
  std::string ParentName() const;

  std::string playError_;
};
