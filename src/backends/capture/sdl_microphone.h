#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <vector>

#include "backends/backend_only.h"
#include "platform/capture/microphone.h"

namespace platform {

// A capture device of SDL2's audio subsystem; SDL calls back on its own audio thread.
class SdlMicrophone : public MicrophoneDevice {
 public:
  explicit SdlMicrophone(std::string deviceName) : name_(std::move(deviceName)) {}
  ~SdlMicrophone() override { StopRecording(); }

  std::string name() const override { return name_; }
  bool StartRecording(int sampleRate, int channelCount, SampleBufferCallback processor) override;
  void StopRecording() override;
  bool isRecording() const override { return device_ != 0; }

 private:
  static void Deliver(void* self, Uint8* stream, int length);

  std::string name_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  SampleBufferCallback processor_;
};

// The microphones of a run: SDL2's capture devices in a windowed run, and a device hearing the
// file given with --microphone (first, when there is one).
class HostMicrophones : public MicrophoneLibrary {
 public:
  HostMicrophones(bool useSystemDevices, std::shared_ptr<MicrophoneDevice> fileDevice);
  ~HostMicrophones() override;

  std::vector<std::shared_ptr<MicrophoneDevice>> Devices() override;

 private:
  bool sdlAudio_ = false;
  std::shared_ptr<MicrophoneDevice> fileDevice_;
  std::vector<std::shared_ptr<MicrophoneDevice>> systemDevices_;
  bool listed_ = false;
};

}  // namespace platform
