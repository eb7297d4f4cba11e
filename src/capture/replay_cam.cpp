/*
 * Runs one recording at a time: starting picks a sound source and creates a recorder, Update hands
 * over a picture each frame, and stopping ends the sound before finishing the file. Whether
 * recording_ is set is the running state. The written path arrives later through the recorder's
 * completion, so lastRecording names the previous file until then.
 */
#include "capture/replay_cam.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "platform/capture/mp4_recorder.h"
#include "platform/log.h"

void ReplayCam::StartRecording() {
  if (recording_) return;
  platform::Mp4RecorderFactory* recorders = engine().services().recorders;
  if (!recorders) {
    platform::Log::Error("ReplayCam: no MP4 recorder on this platform");
    return;
  }
  if (recordMicrophone) {
    platform::MicrophoneLibrary* library = engine().services().microphones;
    auto devices =
        library ? library->Devices() : std::vector<std::shared_ptr<platform::MicrophoneDevice>>{};
    microphone_ = devices.empty() ? nullptr : devices.front();
    if (!microphone_) platform::Log::Warning("ReplayCam records without sound: no microphone");
  }
  // Asking for the microphone rules out the scene's sound even when no device was found; the
  // sample rate and channel count are then 0.
  engine::AudioListener* listener =
      recordMicrophone ? nullptr : engine().FindObjectOfType<engine::AudioListener>();
  const bool sound = microphone_ || listener;
  auto& audio = engine().system<engine::AudioSystem>();
  platform::Mp4RecorderSettings settings;
  settings.width = width > 0 ? width : engine().screen().width();
  settings.height = height > 0 ? height : engine().screen().height();
  // Rounds down to even sizes, so 1081 becomes 1080.
  settings.width -= settings.width % 2;
  settings.height -= settings.height % 2;
  settings.frameRate = frameRate;
  settings.sampleRate = sound ? audio.outputSampleRate() : 0;
  settings.channelCount = sound ? audio.outputChannels() : 0;
  settings.folder = engine().services().persistentDataPath / "Replays";
  // The completion may come after this component is gone, so it tests this reference before
  // storing the path.
  engine::Ref<ReplayCam> self(this);
  std::string error;
  auto recorder = recorders->Create(
      settings,
      [self](const platform::Mp4RecordingResult& result) {
        if (result.path.empty()) {
          platform::Log::Error("The replay could not be written: " + result.error);
          return;
        }
        platform::Log::Info("Replay written to " + result.path.string());
        if (self) self->lastRecording_ = result.path.string();
      },
      error);
  if (!recorder) {
    platform::Log::Error("ReplayCam cannot record: " + error);
    // A device left here would count as sound in a later start made with recordMicrophone off.
    microphone_.reset();
    return;
  }
  recording_ = std::make_unique<ScreenRecording>(engine(), std::move(recorder),
                                                 engine::CaptureSource::ScreenWithoutInterface);
  if (listener) recording_->AttachListener(*listener);
  if (microphone_) {
    // The raw pointer holds because StopRecording stops the microphone before it destroys the
    // recording.
    ScreenRecording* recording = recording_.get();
    microphone_->StartRecording(settings.sampleRate, settings.channelCount,
                                [recording](std::span<const float> samples, int, int,
                                            std::int64_t) { recording->CommitSamples(samples); });
  }
}

void ReplayCam::StopRecording() {
  if (!recording_) return;
  if (microphone_) microphone_->StopRecording();
  microphone_.reset();
  auto recording = std::move(recording_);
  recording->Finish();
}

void ReplayCam::Update() {
  if (recording_) recording_->CaptureFrame();
}

void ReplayCam::OnDestroy() { StopRecording(); }
