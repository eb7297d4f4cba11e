#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace app {

// Pictures and videos for sample content, the same bytes on every run.

// An area of one flat colour on a sample picture (a chroma-key window in the page): its left,
// top, width and height as parts of the picture's width and height.
struct FlatArea {
  float left = 0.f, top = 0.f, width = 0.f, height = 0.f;
  std::uint8_t red = 0, green = 0, blue = 0;
};

// A JPEG picture full of detail to track: overlapping shapes in many colours, lines, grain and
// the label written large, all drawn from `seed`; with `flat`, that area painted over in its one
// colour.
platform::Result<std::vector<std::uint8_t>> MakeSamplePicture(
    const std::string& label, std::uint32_t seed, int width, int height,
    const std::optional<FlatArea>& flat = std::nullopt);

// An H.264 video with an AAC 440 Hz tone in an MP4 file: shapes moving over a coloured
// background with the label, and each frame's number as a block code and in digits
// (platform::FrameNumberCode). Written to `file` (replaced).
platform::Result<bool> WriteSampleVideo(const std::filesystem::path& file, const std::string& label,
                                        int width, int height, int framesPerSecond, int frameCount);

// A sine tone at half of full scale, mono; the container (.wav, .ogg, .mp3, .m4a) follows the
// file's extension.
platform::Result<bool> WriteSampleTone(const std::filesystem::path& file, double frequency,
                                       double seconds, int sampleRate);

// Makes every file that "generated.json" in the authoring folder lists:
//   {"pictures": [{"file": "Images/cover.jpg", "label": "Cover", "seed": 1, "width": 640, "height":
//   480, "flatArea": [0.2, 0.3, 0.6, 0.4], "flatColor": "#1FB83A"}],  (the area optional)
//    "videos": [{"file": "Media/sample.mp4", "label": "Sample", "width": 320, "height": 240,
//                "framesPerSecond": 15, "frameCount": 30}],
//    "sounds": [{"file": "Media/tone.wav", "frequency": 440, "seconds": 2, "sampleRate": 44100}],
//    "models": [{"file": "Models/cube.gltf", "label": "Cube", "seed": 1, "edge": 0.1,
//    "pictureSize": 256}],
//    "objects": [{"file": "Objects/giftbox.obj", "label": "GIFT", "seed": 71,
//                 "size": [0.12, 0.09, 0.06], "faceSize": 512}]}
// (models: WriteSampleModel; objects: a printed box with one picture a face, its OBJ model, MTL
// material file and JPEG texture).
// Returns one line per problem; empty on success.
std::vector<std::string> WriteSampleMedia(const std::filesystem::path& authoringFolder);

}  // namespace app
