/*
 * Plays sound by pushing float samples into SDL's queue, which the device empties at its own pace.
 * Open starts the audio subsystem and the device, and the destructor releases both in reverse
 * order.
 */
#include "backends/media/sdl_audio_output.h"

#include <SDL.h>

#include "backends/media/quiet_sound_library.h"

namespace platform {
namespace {

// More than this much sound waiting in the queue means the frames outran the device: what waits
// is dropped, so the sound never lags the picture by more.
constexpr double kMostQueuedSeconds = 0.25;

}  // namespace

Result<std::unique_ptr<SdlAudioOutput>> SdlAudioOutput::Open(int sampleRate, int channels) {
  using R = Result<std::unique_ptr<SdlAudioOutput>>;
  QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return R::Failure(std::string("no sound: ") + SDL_GetError());
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  // No format changes are allowed, so SDL converts for the device itself and the requested rate
  // and channel count stay valid.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    // The text is copied before the subsystem, and SDL's error state with it, is touched again.
    std::string error = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return R::Failure(std::move(error));
  }
  // SDL opens a device paused.
  SDL_PauseAudioDevice(device, 0);
  return R::Success(
      std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, sampleRate, channels)));
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Write(std::span<const float> samples) {
  const auto bytesPerFrame = static_cast<std::uint32_t>(sizeof(float) * channels_);
  // At 48000 Hz stereo the limit is 96000 bytes. The new block is queued after the check.
  if (SDL_GetQueuedAudioSize(device_) > kMostQueuedSeconds * sampleRate_ * bytesPerFrame)
    SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
  // Dropped sound is counted too.
  written_ += samples.size() / static_cast<std::size_t>(channels_);
}

}  // namespace platform
