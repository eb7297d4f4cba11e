/*
 * Records from SDL2 capture devices and lists the microphones a run can use. Starting a recording
 * opens the device with `Deliver` as its callback, which SDL runs on its audio thread and which
 * hands each buffer to the stored processor. A non-zero `device_` means recording: it refuses a
 * second start and makes a repeated stop harmless. The system's devices exist only if SDL's audio
 * subsystem came up.
 */
#include "backends/capture/sdl_microphone.h"

#include <chrono>
#include <span>

#include "backends/media/quiet_sound_library.h"
#include "platform/log.h"

namespace platform {

bool SdlMicrophone::StartRecording(int sampleRate, int channelCount,
                                   SampleBufferCallback processor) {
  if (device_ != 0) return false;
  processor_ = std::move(processor);
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(channelCount);
  // Sample frames per callback: at 48000 Hz, 512 frames are about 10.7 ms of sound.
  wanted.samples = 512;
  wanted.callback = &SdlMicrophone::Deliver;
  wanted.userdata = this;
  // SDL converts to what we asked for, so the callback always sees our rate and channels.
  device_ = SDL_OpenAudioDevice(name_.c_str(), 1, &wanted, &spec_, 0);
  if (device_ == 0) {
    Log::Error("Cannot open the microphone " + name_ + ": " + SDL_GetError());
    return false;
  }
  // SDL opens devices paused; no buffer arrives before this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlMicrophone::StopRecording() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  device_ = 0;
}

void SdlMicrophone::Deliver(void* self, Uint8* stream, int length) {
  auto& microphone = *static_cast<SdlMicrophone*>(self);
  if (!microphone.processor_) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // `length` counts bytes: 512 stereo frames come as 4096 bytes, a span of 1024 interleaved
  // floats.
  const std::span<const float> samples(reinterpret_cast<const float*>(stream),
                                       static_cast<std::size_t>(length) / sizeof(float));
  microphone.processor_(samples, microphone.spec_.freq, microphone.spec_.channels,
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

HostMicrophones::HostMicrophones(bool useSystemDevices,
                                 std::shared_ptr<MicrophoneDevice> fileDevice)
    : fileDevice_(std::move(fileDevice)) {
  if (useSystemDevices) {
    QuietSoundLibrary();
    sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!sdlAudio_) Log::Warning(std::string("No sound system for microphones: ") + SDL_GetError());
  }
}

HostMicrophones::~HostMicrophones() {
  // Devices held only by this list close here, while the audio subsystem still runs.
  systemDevices_.clear();
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::shared_ptr<MicrophoneDevice>> HostMicrophones::Devices() {
  if (sdlAudio_ && !listed_) {
    // Set before asking, so an empty list is not asked for again either; devices plugged in later
    // do not appear.
    listed_ = true;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
      if (const char* name = SDL_GetAudioDeviceName(i, 1))
        systemDevices_.push_back(std::make_shared<SdlMicrophone>(name));
  }
  std::vector<std::shared_ptr<MicrophoneDevice>> devices;
  if (fileDevice_) devices.push_back(fileDevice_);
  devices.insert(devices.end(), systemDevices_.begin(), systemDevices_.end());
  return devices;
}

}  // namespace platform
