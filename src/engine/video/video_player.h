#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/video_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

class VideoDecodeWorker;

enum class VideoSource { VideoClip, Url };
// Where the pictures go: a render texture, a texture property of a renderer's material, or
// nowhere but `texture()`.
enum class VideoRenderMode { RenderTexture, MaterialOverride, APIOnly };
enum class VideoAudioOutputMode { None, AudioSource };

// Plays a video from a clip or a URL (local files, file:// and http(s), the latter while they
// download). Decoding runs on worker threads; the picture shown follows the engine's clock: at
// player time t it is the last frame whose time stamp is at or before t, written into the
// output texture as soon as the workers have it (the frame loop never waits for them).
//
// Prepare opens the source; once the first picture is decoded the player is prepared and raises
// prepareCompleted. Play prepares first when needed. Stop closes the source and rewinds; the
// next Play prepares again. A source that cannot be opened or read raises errorReceived with
// the reason and leaves the player stopped.
class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  VideoSource source = VideoSource::VideoClip;
  std::shared_ptr<VideoClip> clip;
  std::string url;
  bool playOnAwake = true;
  bool isLooping = false;
  // Keep to the clock by skipping pictures the decoder has not delivered in time; when off, every
  // picture is shown: the player's time goes at most one picture further per frame and waits
  // for a picture the decoder still owes.
  bool skipOnDrop = true;

  VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
  // RenderTexture mode: the pictures are scaled to its size. Without one the player makes a
  // texture of the video's size.
  std::shared_ptr<RenderTexture> targetTexture;
  Ref<Renderer> targetMaterialRenderer;
  std::string targetMaterialProperty = "_MainTex";

  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
  // A source that sends nothing for this long fails with an error.
  double stallTimeoutSeconds = 10.0;

  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*> loopPointReached;
  Event<VideoPlayer*, const std::string&> errorReceived;

  void Prepare();
  void Play();
  void Pause();
  void Stop();
  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return prepared_ && !playing_ && paused_; }

  // Player time in seconds; setting it seeks.
  double time() const { return time_; }
  void SetTime(double seconds);
  // Length in seconds and frames, the frame rate and the picture size, once prepared.
  double length() const;
  long long frameCount() const;
  float frameRate() const;
  int width() const;
  int height() const;
  // The index of the frame shown, -1 before the first.
  long long frame() const { return frameIndex_; }
  // The time stamp of the frame shown.
  double frameTime() const { return frameTime_; }
  // How far the routed sound track has been decoded since the last seek, in seconds of player
  // time; sound played beyond it is silence until the decoder gets there.
  double soundDecodedUntil() const { return soundDecodedUntil_; }
  // Where the pictures are written: the target texture, or the player's own.
  std::shared_ptr<RenderTexture> texture() const;

  // Sound tracks the player routes (0 or 1: the first track only).
  int controlledAudioTrackCount() const { return controlledAudioTrackCount_; }
  void SetControlledAudioTrackCount(int count);
  void EnableAudioTrack(int track, bool enabled);
  bool IsAudioTrackEnabled(int track) const;
  void SetTargetAudioSource(int track, AudioSource* source);
  AudioSource* GetTargetAudioSource(int track) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class VideoSystem;
  // Once per frame, from the video system, with the frame's real duration.
  void Advance(double seconds);
  void TakePreparation();
  void ShowDuePictures();
  void FillSound();
  void ReachEnd();
  void RaiseError(const std::string& message);
  void Close();
  std::string SourceName() const;
  AudioSource* RoutedSource() const;
  void StartSound();

  std::unique_ptr<VideoDecodeWorker> worker_;
  std::shared_ptr<RenderTexture> ownTexture_;
  std::shared_ptr<AudioClip> sound_;
  double time_ = 0.0;
  double frameTime_ = 0.0;
  double soundDecodedUntil_ = 0.0;
  long long frameIndex_ = -1;
  double length_ = 0.0;
  long long frameCount_ = 0;
  float frameRate_ = 0.0f;
  int width_ = 0;
  int height_ = 0;
  bool prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool playWhenPrepared_ = false;
  int controlledAudioTrackCount_ = 1;
  bool trackEnabled_ = true;
  Ref<AudioSource> trackSource_;
};

}  // namespace engine
