/*
 * Writes a test clip frame by frame: each picture is cleared, given its background, stamped with
 * its index and handed to a MediaFileWriter, followed by that frame's share of a tone computed up
 * front. Adding both in turn keeps picture and sound advancing together through the file. The
 * first failure ends the work and is returned, so Finish runs only after every frame was taken.
 */
#include "backends/media/numbered_clip.h"

#include <cmath>
#include <numbers>

#include "backends/media/frame_number_code.h"

namespace platform {

// The length is rounded to the nearest sample. Each phase comes from the index, not from a running
// sum, so rounding errors do not build up.
std::vector<float> Tone(double frequency, double amplitude, int sampleRate, double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency *
                                                         static_cast<double>(i) / sampleRate));
  return samples;
}

Result<bool> WriteNumberedClip(const std::filesystem::path& file,
                               const NumberedClipSettings& settings,
                               const std::function<void(cv::Mat& bgr, int index)>& background) {
  using R = Result<bool>;
  // The count is also a divisor below, so zero must not get past here.
  if (settings.frameCount < 1) return R::Failure("a clip needs at least one frame");
  const bool sound = settings.toneFrequency > 0.0;
  auto writer = MediaFileWriter::Create(file, {.width = settings.width,
                                               .height = settings.height,
                                               .framesPerSecond = settings.framesPerSecond,
                                               .sampleRate = sound ? settings.sampleRate : 0,
                                               .channels = 1});
  if (!writer) return R::Failure(writer.Error());
  const double seconds = static_cast<double>(settings.frameCount) / settings.framesPerSecond;
  const std::vector<float> tone =
      sound ? Tone(settings.toneFrequency, 0.5, settings.sampleRate, seconds)
            : std::vector<float>();
  // Rounded down, so the last frame takes the remainder: 44100 samples over 24 frames give 1837
  // each and 1849 for the last.
  const std::size_t perFrame = tone.size() / static_cast<std::size_t>(settings.frameCount);
  cv::Mat frame(settings.height, settings.width, CV_8UC3);
  for (int index = 0; index < settings.frameCount; ++index) {
    // One Mat serves all frames; without this the previous number and background would show
    // through.
    frame.setTo(cv::Scalar(128, 128, 128));
    if (background) background(frame, index);
    // Drawn last so that the background cannot cover the number.
    FrameNumberCode::Draw(frame, index);
    if (auto added = writer.Value()->AddFrame({.pixels = {frame.data, frame.step * frame.rows},
                                               .width = frame.cols,
                                               .height = frame.rows,
                                               .stride = static_cast<int>(frame.step)});
        !added)
      return added;
    if (sound) {
      const std::size_t from = perFrame * static_cast<std::size_t>(index);
      const std::size_t to = index + 1 == settings.frameCount ? tone.size() : from + perFrame;
      if (auto added =
              writer.Value()->AddSound(std::span<const float>(tone).subspan(from, to - from));
          !added)
        return added;
    }
  }
  return writer.Value()->Finish();
}

}  // namespace platform
