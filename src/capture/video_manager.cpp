/*
 * Records the screen with a chosen sound source, then previews, saves or deletes the resulting
 * file. StartRecording settles which sound can be had, opens the recorder and connects the source;
 * Update then asks for a picture each frame until StopRecording disconnects the source and
 * finishes the file. The recorder's completion leads to OnFinish, which sets cachedVideoPath, the
 * path that SaveVideo and DeleteVideo work from. isRecording guards start and stop, while
 * recordingAudio remembers which source has to be disconnected.
 */
#include "capture/video_manager.h"

#include <filesystem>

#include "capture/export_folder.h"
#include "capture/listener_microphone.h"
#include "capture/microphone_permission.h"
#include "capture/name_parser.h"
#include "capture/screen_recording.h"
#include "capture/screenshot_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "platform/capture/microphone_mixer.h"
#include "platform/capture/share_service.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

VideoManager::VideoManager() = default;
VideoManager::~VideoManager() = default;

void VideoManager::Start() {
  recordingCamera = engine::Camera::main(engine());
  inGameAudioListener = engine().FindObjectOfType<engine::AudioListener>();
  if (previewPanel) {
    videoPreview = previewPanel->GetComponent<engine::VideoPlayer>();
    previewPanel->color = engine::Color::white();
  }
}

void VideoManager::OnDestroy() {
  // Destruction and quitting may both arrive; StopRecording clears isRecording, so whichever comes
  // second does nothing.
  if (isRecording) StopRecording();
}

void VideoManager::OnApplicationQuit() {
  if (isRecording) StopRecording();
}

const char* VideoManager::AudioTypeName(AudioType type) {
  switch (type) {
    case AudioType::noAudio:
      return "noAudio";
    case AudioType::inGameAudio:
      return "inGameAudio";
    case AudioType::microphoneAudio:
      return "microphoneAudio";
    case AudioType::all:
      return "all";
  }
  return "?";
}

void VideoManager::ChangeAudioType(int audioTypeIndex) {
  // The cast turns negative indexes into large numbers, so one comparison rejects both ends: -1
  // becomes 4294967295 and is ignored, as is 4.
  if (static_cast<unsigned>(audioTypeIndex) <= 3u)
    audioType = static_cast<AudioType>(audioTypeIndex);
}

platform::Mp4RecorderSettings VideoManager::RecorderSize(Resolution resolution, int screenWidth,
                                                         int screenHeight) {
  const int width = static_cast<int>(resolution);
  platform::Mp4RecorderSettings settings;
  settings.width = width;
  // Multiplying before dividing keeps the proportion in whole numbers: width 720 on a 1125x2436
  // screen gives 1753920 / 1125 = 1559, which StartRecording trims to 1558, whereas dividing first
  // would give 1440. A screen width of zero yields a square instead of a division by zero.
  settings.height = screenWidth > 0 ? width * screenHeight / screenWidth : width;
  return settings;
}

void VideoManager::RequestMicPermission() { RequestMicrophoneAccess(engine(), true); }

// Reduces the wanted sound to what is present and, as a side effect, sets audioDevice to the first
// microphone listed. The returned type names only sources that exist, which lets StartRecording
// dereference them untested. For example, all without a listener becomes microphoneAudio if a
// microphone was found and noAudio otherwise.
VideoManager::AudioType VideoManager::AttachableSound(AudioType wanted) {
  const bool microphoneWanted = wanted == AudioType::microphoneAudio || wanted == AudioType::all;
  audioDevice.reset();
  if (microphoneWanted) {
    platform::MicrophoneLibrary* microphones = engine().services().microphones;
    auto devices = microphones ? microphones->Devices()
                               : std::vector<std::shared_ptr<platform::MicrophoneDevice>>{};
    if (!devices.empty()) audioDevice = devices.front();
  }
  const bool listenerWanted = wanted == AudioType::inGameAudio || wanted == AudioType::all;
  if (listenerWanted && !inGameAudioListener) {
    platform::Log::Warning("Recording without in-game sound: the scene has no audio listener");
    return audioDevice ? AudioType::microphoneAudio : AudioType::noAudio;
  }
  if (microphoneWanted && !audioDevice) {
    platform::Log::Warning("Recording without the microphone: there is none");
    return listenerWanted ? AudioType::inGameAudio : AudioType::noAudio;
  }
  return wanted;
}

void VideoManager::StartRecording() {
  if (isRecording) return;
  // Asked before the recorder is created, so that the wait for the user's answer is not part of
  // the recording.
  if (audioType == AudioType::microphoneAudio || audioType == AudioType::all)
    RequestMicPermission();
  platform::Mp4RecorderFactory* recorders = engine().services().recorders;
  if (!recorders) {
    platform::Log::Error("VideoManager: no MP4 recorder on this platform");
    return;
  }
  // What can be heard here: without a microphone or a listener, that part of the sound is left
  // out (and without any sound the file has no sound track), so a stop always finishes a file.
  recordingAudio = AttachableSound(audioType);

  auto& audio = engine().system<engine::AudioSystem>();
  platform::Mp4RecorderSettings settings =
      RecorderSize(resolution, engine().screen().width(), engine().screen().height());
  // H.264 wants even sizes.
  settings.height -= settings.height % 2;
  settings.frameRate = fps;
  const bool sound = recordingAudio != AudioType::noAudio;
  // With a zero rate and channel count, ScreenRecording::CommitSamples ignores whatever samples
  // reach it.
  settings.sampleRate = sound ? audio.outputSampleRate() : 0;
  settings.channelCount = sound ? audio.outputChannels() : 0;
  settings.bitRate = static_cast<int>(bitrate);
  settings.keyFrameInterval = 2;
  settings.folder = engine().services().persistentDataPath / "Recordings";
  // The completion may come after this component is gone, so it tests a Ref before calling
  // OnFinish; a write error is logged either way.
  engine::Ref<VideoManager> self(this);
  std::string error;
  auto recorder = recorders->Create(
      settings,
      [self](const platform::Mp4RecordingResult& result) {
        if (result.path.empty())
          platform::Log::Error("The recording could not be written: " + result.error);
        else if (self)
          self->OnFinish(result.path.string());
      },
      error);
  if (!recorder) {
    platform::Log::Error("Cannot start the recording: " + error);
    return;
  }
  // Set only once the recorder exists, so a failed start leaves isRecording false and can be tried
  // again.
  isRecording = true;
  videoRecorder = std::make_unique<ScreenRecording>(engine(), std::move(recorder),
                                                    engine::CaptureSource::ScreenWithoutInterface);
  platform::Log::Info("Recording " + std::to_string(settings.width) + "x" +
                      std::to_string(settings.height) + " at " + std::to_string(fps) +
                      " fps with " + std::string(AudioTypeName(recordingAudio)));

  // OnSampleBuffer ignores the rate, channels and stamp, because ScreenRecording places sound by
  // its own clock. The lambda holds a bare this, so the source must be stopped before this object
  // goes, which OnDestroy sees to.
  auto processor = [this](std::span<const float> samples, int rate, int channels,
                          std::int64_t stamp) { OnSampleBuffer(samples, rate, channels, stamp); };
  // Sources are connected last because their buffers go to videoRecorder; any that came before it
  // was set would be dropped.
  switch (recordingAudio) {
    case AudioType::all:
      audioMixer = std::make_shared<platform::MicrophoneMixer>(
          std::make_shared<ListenerMicrophone>(*inGameAudioListener), audioDevice);
      audioMixer->StartRecording(settings.sampleRate, settings.channelCount, processor);
      break;
    case AudioType::microphoneAudio:
      audioDevice->StartRecording(settings.sampleRate, settings.channelCount, processor);
      break;
    case AudioType::inGameAudio:
      videoRecorder->AttachListener(*inGameAudioListener);
      break;
    case AudioType::noAudio:
      break;
  }
}

void VideoManager::Update() {
  if (videoRecorder) videoRecorder->CaptureFrame();
}

void VideoManager::OnSampleBuffer(std::span<const float> sampleBuffer, int, int, std::int64_t) {
  if (videoRecorder) videoRecorder->CommitSamples(sampleBuffer);
}

void VideoManager::StopRecording() {
  if (!isRecording) return;
  // The source attached at the start, whatever audioType says now.
  switch (recordingAudio) {
    case AudioType::all:
      // Buffers may come from another thread, so the source is stopped before Finish takes the
      // recorder away from CommitSamples.
      if (audioMixer && audioMixer->isRecording()) audioMixer->StopRecording();
      break;
    case AudioType::microphoneAudio:
      if (audioDevice && audioDevice->isRecording()) audioDevice->StopRecording();
      break;
    case AudioType::inGameAudio:
      videoRecorder->DetachListener();
      break;
    case AudioType::noAudio:
      break;
  }
  const double seconds = static_cast<double>(videoRecorder->Now()) / 1e9;
  platform::Log::Info("Recording stopped after " + std::to_string(seconds) + " s");
  // Finishing the file reports it through OnFinish, possibly at once: the recording is over (and
  // not saved) before, so that the capture's end sees it so and a save made there is kept.
  videoSaved_ = false;
  isRecording = false;
  // Emptying the member first means that a completion running inside Finish finds videoRecorder
  // vacant, in step with isRecording.
  auto recording = std::move(videoRecorder);
  recording->Finish();
  audioMixer.reset();
}

void VideoManager::OnFinish(const std::string& path) {
  // Stored before the event is raised, so that a listener can save or delete the recording
  // straight away.
  cachedVideoPath = path;
  if (replayVideo) StartCoroutine(PlayVideo(path));
  OnCaptureEnd.Invoke();
}

// The path is taken by value because the coroutine outlives the call, and a reference could dangle
// when it resumes. videoPreview is tested again after each wait, since the player may be destroyed
// between frames. Its texture is fetched only once preparation has finished.
engine::Routine VideoManager::PlayVideo(std::string path) {
  if (!videoPreview) co_return;
  videoPreview->url = path;
  videoPreview->Prepare();
  while (videoPreview && !videoPreview->isPrepared()) co_await engine::NextFrame();
  if (!videoPreview) co_return;
  if (previewPanel) previewPanel->texture = videoPreview->texture();
  videoPreview->Play();
}

void VideoManager::StopVideoPlayer() {
  if (videoPreview && videoPreview->isPlaying()) videoPreview->Stop();
}

void VideoManager::DeleteVideo() {
  // After a successful save the recording has left cachedVideoPath, so this finds nothing there
  // and the saved copy stays.
  if (platform::FileExists(cachedVideoPath)) platform::DeleteFile(cachedVideoPath);
}

void VideoManager::GetPath() {
  screenshotManager = engine().FindObjectOfType<ScreenshotManager>();
  if (!screenshotManager) return;
  folderPath = PrepareExportFolder(*screenshotManager, true);
  // The pattern is expanded when the path is worked out for a save, so the name carries the moment
  // of saving, not of recording.
  fileName = NameParser::ParseSymbols(screenshotManager->fileNamePattern);
}

bool VideoManager::SaveVideo() {
  GetPath();
  movePath = folderPath + "/" + fileName + ".mp4";
  platform::Log::Info("Moved from:" + cachedVideoPath + " to:" + movePath);
  std::error_code ec;
  // An existing file is never replaced: the move fails and the recording stays where it is.
  if (std::filesystem::exists(movePath, ec)) {
    platform::Log::Error("Cannot move the recording: " + movePath + " exists already");
    return false;
  }
  // A rename cannot cross file systems, so a failure falls back to copying and then removing the
  // source. Each call sets ec afresh: a copy that works clears the rename's error, and the last
  // step run decides the result.
  std::filesystem::rename(cachedVideoPath, movePath, ec);
  if (ec) {
    std::filesystem::copy_file(cachedVideoPath, movePath, ec);
    if (!ec) std::filesystem::remove(cachedVideoPath, ec);
  }
  if (ec) {
    platform::Log::Error("Cannot move the recording to " + movePath + ": " + ec.message());
    return false;
  }
  platform::Gallery* gallery = engine().services().gallery;
  // The file is already in place, so a gallery that cannot be told is only logged and the save
  // still counts as done.
  if (!gallery || !gallery->Announce(movePath))
    platform::Log::Error("Failed to update Android Gallery");
  videoSaved_ = true;
  return true;
}
