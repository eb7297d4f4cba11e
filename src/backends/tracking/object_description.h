#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/object_features.h"
#include "platform/result.h"

namespace platform {

// An object target with its features computed from its model ahead of time, as
// `orvanta target compile --object` writes it. The file is framed as the picture targets'
// descriptions are (description_file.h) with the magic "ORVODESC"; the payload: name, uid, meta
// (each a u32 length and UTF-8 bytes), scale and the model's extent (f32 each), the keypoint count
// (u32), per keypoint its model point and outward normal (3 f32 each), then the keypoints' 32-byte
// ORB descriptors; last the tracking points (u32 count, point and normal as 3 f32 each).
struct ObjectDescription {
  static constexpr std::uint32_t kVersion = 1;

  std::string name;
  std::string uid;
  std::string meta;
  float scale = 1;
  ObjectFeatures features;

  std::vector<std::uint8_t> Write() const;
  // Refuses, with the reason, files of another kind or version and damaged or truncated files.
  static Result<ObjectDescription> Read(std::span<const std::uint8_t> file);
  // Whether the bytes begin as an object description does (so a loader can tell it from a model).
  static bool LooksLikeOne(std::span<const std::uint8_t> file);
};

}  // namespace platform
