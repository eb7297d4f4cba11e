#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"

class BaseEventListener;

// A self-contained video plane on a target: prepares a video from a URL, starts it when the
// content loader's intro has ended, pauses on lost and resumes on found, with its own 3D play,
// pause (two taps) and replay buttons, the video's aspect ratio and a lift off the page.
class StreamVideo : public engine::Component {
 public:
  StreamVideo() : Component(false) {}

  // Configured in the scene or the content.
  engine::Ref<engine::GameObject> playButton;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> resetButton;
  engine::Ref<engine::Image> loadingSprite;
  engine::Ref<engine::GameObject> shadowPlane;
  float height = -0.2f;
  std::shared_ptr<engine::VideoClip> videoToPlay;
  std::string videoUrl;
  bool keepAspectRatio = false;
  bool autoPlay = false;
  bool loopVideo = false;
  bool resumeOnFound = false;
  bool prepareVideoOnStart = false;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::AudioSource> audioSource;
  bool mute = false;
  bool hideControls = false;

  bool isPaused = true;
  bool isPrepared = false;
  bool waitingForPauseConfirmation = false;
  engine::Vector3 obj_scale;
  bool streamVideo = true;
  bool isPreparing = false;
  bool isDetected = false;
  engine::Ref<engine::MeshRenderer> thisMeshRenderer;
  engine::Ref<BaseEventListener> imageTargetListener;

  void TargetFound();
  void TargetLost();
  void Play();
  void Pause();
  void Restart();
  void ResetVideo();
  void FillLoadingCircle(float percent);
  void TrackingPause();
  void KeepRatio();
  void OnEndReached(engine::VideoPlayer* player);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine PrepareVideo();
  engine::Routine PlayVideo();
  engine::Routine WaitForPause(float seconds);
  engine::Routine MoveImage();
  engine::Routine CacheVideo(std::filesystem::path localPath);
  void SetPauseSprite(bool lit);
  std::string ParentName() const;
};
