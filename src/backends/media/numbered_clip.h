#pragma once

#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>

#include "backends/backend_only.h"
#include "backends/media/media_file_writer.h"

namespace platform {

struct NumberedClipSettings {
  int width = 320;
  int height = 240;
  int framesPerSecond = 15;
  int frameCount = 30;
  // A sine of this frequency at half of full scale along the whole clip; no sound track when 0.
  double toneFrequency = 440.0;
  int sampleRate = 44'100;
};

// A clip whose frames show their own number (FrameNumberCode) over a picture `background` draws
// for each frame index (none: mid grey), with an even tone: what tests check the shown frame and
// the heard sound against. The same settings give the same bytes.
Result<bool> WriteNumberedClip(const std::filesystem::path& file,
                               const NumberedClipSettings& settings,
                               const std::function<void(cv::Mat& bgr, int index)>& background = {});

// `seconds` of a sine at `amplitude`, mono.
std::vector<float> Tone(double frequency, double amplitude, int sampleRate, double seconds);

}  // namespace platform
