/*
 * Keeps interleaved sound in fixed-size pieces that get their memory on first write. Create checks
 * the format before constructing a clip, and Decode builds on it, filling the new clip through
 * SetData. GetData and SetData share one path: CheckRange refuses a range that does not fit, then
 * ForEachRun cuts it at the piece borders so that each copy stays inside one piece.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "platform/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  // A length of zero is allowed and gives a clip without pieces. The frequency must be positive
  // because length() divides by it.
  if (lengthSamples < 0 || channels <= 0 || frequency <= 0) {
    platform::Log::Error("AudioClip.Create '" + name + "': invalid length " +
                         std::to_string(lengthSamples) + ", channels " + std::to_string(channels) +
                         " or frequency " + std::to_string(frequency));
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), lengthSamples, channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> file,
                                             const platform::AudioDecoder& decoder) {
  auto decoded = decoder.Decode(file);
  if (!decoded) {
    platform::Log::Error("AudioClip '" + name + "': " + decoded.Error());
    return nullptr;
  }
  const platform::DecodedAudio& sound = decoded.Value();
  // The division drops an incomplete last frame: 7 stereo samples give 3 frames, and 6 samples are
  // copied. Without that cut CheckRange would refuse the data. A channel count of zero gives 0
  // frames here and is then refused by Create.
  const int frames =
      sound.channels > 0 ? static_cast<int>(sound.samples.size() / sound.channels) : 0;
  auto clip = Create(std::move(name), frames, sound.channels, sound.sampleRate);
  if (clip)
    clip->SetData(std::span<const float>(sound.samples)
                      .first(static_cast<std::size_t>(frames) * sound.channels),
                  0);
  return clip;
}

// The piece count rounds up: 65536 frames need one piece, 65537 need two. The pieces start as
// empty vectors, so no sample memory is taken yet.
AudioClip::AudioClip(std::string clipName, int samples, int channels, int frequency)
    : name(std::move(clipName)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      pieces_((static_cast<std::size_t>(samples) + kPieceFrames - 1) / kPieceFrames) {}

// `count` is in samples over all channels, while the offset is in frames. In a stereo clip of 100
// frames, 20 samples fit at frame 90 (90 + 10 = 100) but not at 91. The sign is tested before the
// cast, as a negative offset would become a huge number and could wrap round to one that fits.
bool AudioClip::CheckRange(std::size_t count, int offsetSamples, const char* operation) const {
  const std::size_t channels = static_cast<std::size_t>(channels_);
  const bool fits = count % channels == 0 && offsetSamples >= 0 &&
                    static_cast<std::size_t>(offsetSamples) + count / channels <=
                        static_cast<std::size_t>(samples_);
  if (!fits) {
    platform::Log::Error("AudioClip." + std::string(operation) + " '" + name +
                         "': " + std::to_string(count) + " samples at frame " +
                         std::to_string(offsetSamples) + " do not fit " + std::to_string(samples_) +
                         " frames of " + std::to_string(channels_) + " channels");
  }
  return fits;
}

namespace {

// Visits the runs of `frames` whole frames from `offset` on, one per piece, as (piece index,
// first frame inside the piece, frames, frames visited before).
template <class Visit>
void ForEachRun(std::size_t frames, int offset, Visit&& visit) {
  std::size_t frame = static_cast<std::size_t>(offset);
  // Ten frames from offset 65530 make two visits: (0, 65530, 6, 0), then (1, 0, 4, 6).
  for (std::size_t done = 0; done < frames;) {
    const std::size_t within = frame % AudioClip::kPieceFrames;
    const std::size_t run = std::min(frames - done, AudioClip::kPieceFrames - within);
    visit(frame / AudioClip::kPieceFrames, within, run, done);
    done += run;
    frame += run;
  }
}

}  // namespace

// In a clip of 70000 frames piece 0 holds 65536 and piece 1 the other 4464. The index must be that
// of an existing piece, or the unsigned subtraction wraps.
std::size_t AudioClip::PieceFrames(std::size_t index) const {
  return std::min(kPieceFrames, static_cast<std::size_t>(samples_) - index * kPieceFrames);
}

// A refused range leaves `out` untouched.
bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  if (!CheckRange(out.size(), offsetSamples, "GetData")) return false;
  const std::size_t channels = static_cast<std::size_t>(channels_);
  ForEachRun(out.size() / channels, offsetSamples,
             [&](std::size_t index, std::size_t within, std::size_t run, std::size_t done) {
               const std::vector<float>& piece = pieces_[index];
               const auto into = out.subspan(done * channels, run * channels);
               // Unwritten pieces read as silence and stay unallocated.
               if (piece.empty())
                 std::ranges::fill(into, 0.0f);
               else
                 std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(within * channels),
                             into.size(), into.begin());
             });
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (!CheckRange(data.size(), offsetSamples, "SetData")) return false;
  const std::size_t channels = static_cast<std::size_t>(channels_);
  ForEachRun(data.size() / channels, offsetSamples,
             [&](std::size_t index, std::size_t within, std::size_t run, std::size_t done) {
               std::vector<float>& piece = pieces_[index];
               // The first write makes the whole piece, zeroed, so frames around the written run
               // read as silence and later writes need no resizing.
               if (piece.empty()) piece.assign(PieceFrames(index) * channels, 0.0f);
               std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done * channels),
                           run * channels,
                           piece.begin() + static_cast<std::ptrdiff_t>(within * channels));
             });
  return true;
}

}  // namespace engine
