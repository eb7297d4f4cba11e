/*
 * Decodes a whole sound file in memory into one run of samples, by opening it as a media stream
 * with video off and appending each audio block until the end marker. If opening or reading fails,
 * the error is returned and samples gathered so far are dropped.
 */
#include "backends/media/ffmpeg_audio_decoder.h"

#include <variant>

#include "backends/media/ffmpeg_media_stream.h"

namespace platform {

Result<DecodedAudio> FfmpegAudioDecoder::Decode(std::span<const std::uint8_t> file) const {
  using R = Result<DecodedAudio>;
  MediaInput input{
      .location = "sound file",
      .bytes = std::make_shared<const std::vector<std::uint8_t>>(file.begin(), file.end())};
  auto stream = FfmpegMediaStream::Open(input, {.video = false});
  if (!stream) return R::Failure(stream.Error());
  DecodedAudio decoded;
  decoded.sampleRate = stream.Value()->info().sampleRate;
  decoded.channels = stream.Value()->info().channels;
  while (true) {
    auto item = stream.Value()->Read();
    if (!item) return R::Failure(item.Error());
    if (std::holds_alternative<EndOfMedia>(item.Value())) break;
    if (auto* block = std::get_if<AudioBlock>(&item.Value()))
      decoded.samples.insert(decoded.samples.end(), block->samples.begin(), block->samples.end());
  }
  return R::Success(std::move(decoded));
}

}  // namespace platform
