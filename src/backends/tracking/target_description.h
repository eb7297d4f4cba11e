#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/tracking/target_features.h"
#include "platform/result.h"

namespace platform {

// A target picture with its features computed ahead of time, as `orvanta target compile` writes
// it. The file (all numbers little-endian):
//   "ORVTDESC"  8 bytes, then the format version (u32), the payload's length (u64) and its
//   CRC-32 (u32); the payload: name, uid, meta (each a u32 length and UTF-8 bytes), scale (f32),
//   the reference image (u32 width, u32 height, width × height grey bytes), the level count (u32)
//   and per level its scale (f32), keypoint count (u32), per keypoint x, y, size, angle, response
//   (f32 each) and then the keypoints' 32-byte ORB descriptors; last the tracking points (u32
//   count, x and y as f32 each).
struct TargetDescription {
  static constexpr std::uint32_t kVersion = 2;

  std::string name;
  std::string uid;
  std::string meta;
  float scale = 1;
  TargetFeatures features;

  std::vector<std::uint8_t> Write() const;
  // Refuses, with the reason, files of another kind or version and damaged or truncated files.
  static Result<TargetDescription> Read(std::span<const std::uint8_t> file);
};

}  // namespace platform
