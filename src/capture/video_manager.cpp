#include "capture/video_manager.h"

#include <filesystem>

#include "capture/export_folder.h"
#include "capture/listener_microphone.h"
#include "capture/name_parser.h"
#include "capture/screenshot_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "platform/capture/microphone_mixer.h"
#include "platform/capture/permissions.h"
#include "platform/capture/share_service.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

void VideoManager::Start() {
  recordingCamera = engine::Camera::main(engine());
  inGameAudioListener = engine().FindObjectOfType<engine::AudioListener>();
  if (previewPanel) {
    videoPreview = previewPanel->GetComponent<engine::VideoPlayer>();
    previewPanel->color = engine::Color::white();
  }
}

void VideoManager::OnDestroy() {
  if (isRecording) StopRecording();
}

void VideoManager::ChangeAudioType(int audioTypeIndex) {
  if (static_cast<unsigned>(audioTypeIndex) <= 3u)
    audioType = static_cast<AudioType>(audioTypeIndex);
}

platform::Mp4RecorderSettings VideoManager::RecorderSize(Resolution resolution, int screenWidth,
                                                         int screenHeight) {
  const int width = static_cast<int>(resolution);
  platform::Mp4RecorderSettings settings;
  settings.width = width;
  settings.height = screenWidth > 0 ? width * screenHeight / screenWidth : width;
  return settings;
}

std::int64_t VideoManager::ClockNow() const {
  return static_cast<std::int64_t>((engine().time().realtimeSinceStartup() - recordingClock) * 1e9);
}

void VideoManager::RequestMicPermission() {
  platform::PermissionRequester* requester = engine().services().permissions;
  if (!requester) {
    platform::Log::Error("VideoManager: no permission requester on this platform");
    return;
  }
  const std::string microphone(platform::kMicrophonePermission);
  if (requester->Check(microphone) == platform::PermissionStatus::Granted) return;
  const auto answers = requester->Request({microphone});
  const auto answer = answers.empty() ? platform::PermissionStatus::Denied : answers.front();
  if (answer != platform::PermissionStatus::Granted)
    platform::Log::Info("Permission state: " + std::string(platform::ToString(answer)));
}

void VideoManager::StartRecording() {
  if (isRecording) return;
  if (audioType == AudioType::microphoneAudio || audioType == AudioType::all)
    RequestMicPermission();
  platform::Mp4RecorderFactory* recorders = engine().services().recorders;
  if (!recorders) {
    platform::Log::Error("VideoManager: no MP4 recorder on this platform");
    return;
  }
  isRecording = true;
  recordingClock = engine().time().realtimeSinceStartup();

  auto& audio = engine().system<engine::AudioSystem>();
  platform::Mp4RecorderSettings settings =
      RecorderSize(resolution, engine().screen().width(), engine().screen().height());
  // H.264 wants even sizes.
  settings.height -= settings.height % 2;
  settings.frameRate = fps;
  settings.sampleRate = audioType == AudioType::noAudio ? 0 : audio.outputSampleRate();
  settings.channelCount = audioType == AudioType::noAudio ? 0 : audio.outputChannels();
  settings.bitRate = static_cast<int>(bitrate);
  settings.keyFrameInterval = 2;
  settings.folder = engine().services().persistentDataPath / "Recordings";
  engine::Ref<VideoManager> self(this);
  std::string error;
  videoRecorder = recorders->Create(
      settings,
      [self](const platform::Mp4RecordingResult& result) {
        if (!result.path.empty() && self) self->OnFinish(result.path.string());
      },
      error);
  if (!videoRecorder) {
    platform::Log::Error("Cannot start the recording: " + error);
    isRecording = false;
    return;
  }
  cameraInput = true;

  recordingAudio = audioType;
  auto processor = [this](std::span<const float> samples, int rate, int channels,
                          std::int64_t stamp) { OnSampleBuffer(samples, rate, channels, stamp); };
  platform::MicrophoneLibrary* microphones = engine().services().microphones;
  std::shared_ptr<platform::MicrophoneDevice> first;
  if (microphones && (audioType == AudioType::microphoneAudio || audioType == AudioType::all)) {
    auto devices = microphones->Devices();
    if (!devices.empty()) first = devices.front();
  }
  switch (audioType) {
    case AudioType::all:
      if (!inGameAudioListener || !first) {
        platform::Log::Warning("Recording without sound: no microphone or no audio listener");
        break;
      }
      audioDevice = first;
      audioMixer = std::make_shared<platform::MicrophoneMixer>(
          std::make_shared<ListenerMicrophone>(*inGameAudioListener), audioDevice);
      audioMixer->StartRecording(settings.sampleRate, settings.channelCount, processor);
      break;
    case AudioType::microphoneAudio:
      if (!first) {
        platform::Log::Warning("Recording without sound: there is no microphone");
        break;
      }
      audioDevice = first;
      audioDevice->StartRecording(settings.sampleRate, settings.channelCount, processor);
      break;
    case AudioType::inGameAudio:
      if (!inGameAudioListener) {
        platform::Log::Warning("Recording without sound: there is no audio listener");
        break;
      }
      audioInput = inGameAudioListener->mixed.Add([this](std::span<const float> samples, int, int) {
        if (videoRecorder) videoRecorder->CommitSamples(samples, ClockNow());
      });
      break;
    case AudioType::noAudio:
      break;
  }
}

void VideoManager::Update() {
  if (!cameraInput || !videoRecorder) return;
  auto& renderer = engine().system<engine::RenderSystem>();
  if (!renderer.drawing()) return;
  const std::int64_t stamp = ClockNow();
  engine::Ref<VideoManager> self(this);
  renderer.CaptureScreen(
      engine::CaptureSource::ScreenWithoutInterface,
      [self, stamp](const engine::CapturedFrame& frame) {
        if (!self || !self->videoRecorder) return;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
        self->videoRecorder->CommitFrame(
            {{bytes, frame.pixels.size() * 4}, frame.width, frame.height, true}, stamp);
      });
}

void VideoManager::OnSampleBuffer(std::span<const float> sampleBuffer, int, int, std::int64_t) {
  if (videoRecorder) videoRecorder->CommitSamples(sampleBuffer, ClockNow());
}

void VideoManager::StopRecording() {
  if (!isRecording) return;
  // The source attached at the start, whatever audioType says now.
  switch (recordingAudio) {
    case AudioType::all:
      if (audioMixer && audioMixer->isRecording()) audioMixer->StopRecording();
      break;
    case AudioType::microphoneAudio:
      if (audioDevice && audioDevice->isRecording()) audioDevice->StopRecording();
      break;
    case AudioType::inGameAudio:
      if (inGameAudioListener && audioInput != 0) inGameAudioListener->mixed.Remove(audioInput);
      audioInput = 0;
      break;
    case AudioType::noAudio:
      break;
  }
  cameraInput = false;
  // Frames still being read back belong to this recording.
  engine().system<engine::RenderSystem>().FinishCaptures();
  auto recorder = std::move(videoRecorder);
  if (recorder) recorder->Dispose();
  audioMixer.reset();
  videoSaved_ = false;
  isRecording = false;
}

void VideoManager::OnFinish(const std::string& path) {
  cachedVideoPath = path;
  if (replayVideo) StartCoroutine(PlayVideo(path));
  OnCaptureEnd.Invoke();
}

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
  if (platform::FileExists(cachedVideoPath)) platform::DeleteFile(cachedVideoPath);
}

void VideoManager::GetPath() {
  screenshotManager = engine().FindObjectOfType<ScreenshotManager>();
  if (!screenshotManager) return;
  folderPath = PrepareExportFolder(*screenshotManager);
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
  if (!gallery || !gallery->Announce(movePath))
    platform::Log::Error("Failed to update Android Gallery");
  videoSaved_ = true;
  return true;
}
