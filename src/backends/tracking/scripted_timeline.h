#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/backend_only.h"
#include "platform/result.h"
#include "platform/tracking/pose.h"

namespace platform {

// One change in a scripted target's state, from a camera frame (by index or by time) on: found
// (or moved) to a pose, or lost. The pose is either a whole matrix or a position with Euler
// angles in degrees (applied z, then x, then y, as the engine does).
struct ScriptedKey {
  std::optional<long long> frame;
  std::optional<double> time;
  bool lost = false;
  std::array<float, 3> position{0, 0, 1};
  std::array<float, 3> rotation{0, 0, 0};
  std::optional<std::array<float, 16>> matrix;

  Pose ToPose() const;
  // Whether the key applies to a frame with this index and time stamp.
  bool AppliesTo(long long frameIndex, double timestamp) const;
};

// What scripted trackers report, per target name:
//   {"targets": {"cover": [{"frame": 3, "position": [0, 0, 0.5]}, {"frame": 30, "lost": true}]},
//    "objects": {"mug": [{"time": 1.5, "matrix": [16 numbers, column-major]}]}}
// A target is tracked from its first key that is not "lost" until a "lost" key, holding the pose
// of the newest key that applies; keys are taken in the order written.
struct ScriptedTimeline {
  std::map<std::string, std::vector<ScriptedKey>> targets;
  std::map<std::string, std::vector<ScriptedKey>> objects;

  static Result<ScriptedTimeline> FromJson(std::string_view text);
  static Result<ScriptedTimeline> FromFile(const std::filesystem::path& file);

  // The pose of the named target at this frame, or none while it is not tracked.
  static std::optional<Pose> StateAt(const std::vector<ScriptedKey>& keys, long long frameIndex,
                                     double timestamp);
};

}  // namespace platform
