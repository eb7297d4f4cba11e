#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/render/camera.h"
#include "engine/routines/routine.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"
#include "platform/capture/microphone.h"
#include "platform/capture/mp4_recorder.h"
#include "tracking/listeners/screen_recording_state.h"

class ScreenshotManager;
class ScreenRecording;

// Records what the AR camera shows, with the chosen kind of sound, into an MP4 file; replays the
// finished clip in the preview panel; saves it into the export folder and announces it to the
// gallery. The recording's frames are the screen without the interface, read back at each
// frame's end and stamped with the recording's real-time clock.
class VideoManager : public engine::Component, public ScreenRecordingState {
 public:
  VideoManager();
  ~VideoManager() override;

  enum class Resolution { VGA = 480, HD = 720, FullHD = 1080 };
  enum class Bitrate {
    TwoMbit = 2000000,
    ThreeMbit = 3000000,
    FourMbit = 4000000,
    FiveMbit = 5000000,
    SixMbit = 6000000,
    SevenMbit = 7000000
  };
  enum class AudioType { noAudio = 0, inGameAudio = 1, microphoneAudio = 2, all = 3 };
  static const char* AudioTypeName(AudioType type);

  bool replayVideo = true;
  engine::Ref<engine::RawImage> previewPanel;
  Resolution resolution = Resolution::HD;
  int fps = 30;
  Bitrate bitrate = Bitrate::FourMbit;
  AudioType audioType = AudioType::noAudio;
  engine::SceneEvent OnCaptureEnd;
  bool isRecording = false;

  // Only 0 to 3; anything else is ignored.
  void ChangeAudioType(int audioTypeIndex);
  void ChangeAudioType(AudioType type) { audioType = type; }
  void GetPath();
  void StartRecording();
  void StopRecording();
  void OnSampleBuffer(std::span<const float> sampleBuffer, int sampleRate, int channelCount,
                      std::int64_t timestamp);
  void OnFinish(const std::string& path);
  engine::Routine PlayVideo(std::string path);
  void StopVideoPlayer();
  void DeleteVideo();
  const std::string& FileLocation() const { return cachedVideoPath; }
  // False when the file could not be moved (the recording stays where it was).
  bool SaveVideo();
  void RequestMicPermission();

  // The recording's frame size for a screen: width from `resolution`, height keeping the aspect.
  static platform::Mp4RecorderSettings RecorderSize(Resolution resolution, int screenWidth,
                                                    int screenHeight);
  bool videoSaved() const { return videoSaved_; }
  bool IsRecordingScreen() const override { return isRecording; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  void Update() override;

 private:
  // `wanted` less the parts that cannot be heard (no microphone, no listener); takes the first
  // microphone as audioDevice when one is wanted.
  AudioType AttachableSound(AudioType wanted);

  engine::Ref<engine::VideoPlayer> videoPreview;
  std::string cachedVideoPath;
  std::string movePath;
  engine::Ref<engine::AudioListener> inGameAudioListener;
  // The recorder of the recording in progress with its real-time clock and its camera input
  // (the screen without the interface); the in-game sound is attached to it as its audio input.
  std::unique_ptr<ScreenRecording> videoRecorder;
  std::shared_ptr<platform::MicrophoneDevice> audioDevice;
  std::shared_ptr<platform::MicrophoneDevice> audioMixer;
  // The sound attached at the start: what was asked for, less what this device cannot hear.
  AudioType recordingAudio = AudioType::noAudio;
  engine::Ref<engine::Camera> recordingCamera;
  engine::Ref<ScreenshotManager> screenshotManager;
  std::string folderPath;
  std::string fileName;
  bool videoSaved_ = false;
};
