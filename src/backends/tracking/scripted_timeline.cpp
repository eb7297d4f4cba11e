/*
 * Parses timeline JSON into lists of keys by target name and works out what such a list says at a
 * given frame. FromFile hands the file's text to FromJson, which fills the record types and passes
 * both groups through MapOf and KeysOf; the first bad key ends the parse. An error gains context
 * on its way out: the key's path, then the timeline prefix, then the file name. StateAt holds no
 * state of its own and relies on KeysOf having let through only keys with exactly one of frame and
 * time.
 */
#include "backends/tracking/scripted_timeline.h"

#include <fstream>
#include <sstream>

#include "platform/json/json_mapper.h"

namespace platform {
namespace {

// Position and rotation are optional here, unlike in ScriptedKey, so that KeysOf can tell a value
// left out from one written down and refuse the latter beside a matrix.
struct KeyRecord {
  std::optional<long long> frame;
  std::optional<double> time;
  bool lost = false;
  std::optional<std::array<float, 3>> position;
  std::optional<std::array<float, 3>> rotation;
  std::optional<std::array<float, 16>> matrix;
  static constexpr auto kJsonFields = std::make_tuple(
      JsonField("frame", &KeyRecord::frame), JsonField("time", &KeyRecord::time),
      JsonField("lost", &KeyRecord::lost), JsonField("position", &KeyRecord::position),
      JsonField("rotation", &KeyRecord::rotation), JsonField("matrix", &KeyRecord::matrix));
};

struct TimelineRecord {
  std::map<std::string, std::vector<KeyRecord>> targets;
  std::map<std::string, std::vector<KeyRecord>> objects;
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("targets", &TimelineRecord::targets),
                      JsonField("objects", &TimelineRecord::objects));
};

Result<std::vector<ScriptedKey>> KeysOf(const std::string& path,
                                        const std::vector<KeyRecord>& records) {
  std::vector<ScriptedKey> keys;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const KeyRecord& r = records[i];
    const std::string where = path + "[" + std::to_string(i) + "]";
    // Equal answers mean both or neither is given. AppliesTo reads the time whenever there is no
    // frame, so a key with neither must not get past this point.
    if (r.frame.has_value() == r.time.has_value())
      return Result<std::vector<ScriptedKey>>::Failure(where +
                                                       " needs either \"frame\" or \"time\"");
    if (r.matrix && (r.position || r.rotation))
      return Result<std::vector<ScriptedKey>>::Failure(
          where + " gives both a matrix and a position or rotation");
    ScriptedKey key{.frame = r.frame, .time = r.time, .lost = r.lost, .matrix = r.matrix};
    // A value left out keeps the default of ScriptedKey: a key with only a frame puts the target
    // at (0, 0, 1), unrotated.
    if (r.position) key.position = *r.position;
    if (r.rotation) key.rotation = *r.rotation;
    keys.push_back(key);
  }
  return Result<std::vector<ScriptedKey>>::Success(std::move(keys));
}

Result<std::map<std::string, std::vector<ScriptedKey>>> MapOf(
    std::string_view group, const std::map<std::string, std::vector<KeyRecord>>& records) {
  std::map<std::string, std::vector<ScriptedKey>> out;
  for (const auto& [name, list] : records) {
    // Builds the path used in messages: the second key of "cover" among the targets is reported as
    // targets.cover[1].
    auto keys = KeysOf(std::string(group) + "." + name, list);
    if (!keys)
      return Result<std::map<std::string, std::vector<ScriptedKey>>>::Failure(keys.Error());
    out.emplace(name, std::move(keys).Value());
  }
  return Result<std::map<std::string, std::vector<ScriptedKey>>>::Success(std::move(out));
}

}  // namespace

Pose ScriptedKey::ToPose() const {
  if (!matrix) return Pose::FromPositionEuler(position, rotation);
  Pose pose;
  pose.m = *matrix;
  return pose;
}

bool ScriptedKey::AppliesTo(long long frameIndex, double timestamp) const {
  // Needs a frame or a time to be set. The test is "at or after", so a key for frame 3 still takes
  // effect at frame 4 when frame 3 was never submitted.
  return frame ? frameIndex >= *frame : timestamp >= *time;
}

Result<ScriptedTimeline> ScriptedTimeline::FromJson(std::string_view text) {
  auto record = platform::FromJson<TimelineRecord>(text);
  if (record.IsError())
    return Result<ScriptedTimeline>::Failure("tracking timeline: " + record.Error());
  ScriptedTimeline timeline;
  // Text that parses without yielding a record gives an empty timeline, not an error.
  if (!record.HasRecord()) return Result<ScriptedTimeline>::Success(std::move(timeline));
  auto targets = MapOf("targets", record.Value().targets);
  if (!targets) return Result<ScriptedTimeline>::Failure("tracking timeline: " + targets.Error());
  auto objects = MapOf("objects", record.Value().objects);
  if (!objects) return Result<ScriptedTimeline>::Failure("tracking timeline: " + objects.Error());
  timeline.targets = std::move(targets).Value();
  timeline.objects = std::move(objects).Value();
  return Result<ScriptedTimeline>::Success(std::move(timeline));
}

Result<ScriptedTimeline> ScriptedTimeline::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return Result<ScriptedTimeline>::Failure("cannot read the tracking timeline " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  auto timeline = FromJson(text.str());
  if (!timeline) return Result<ScriptedTimeline>::Failure(file.string() + ": " + timeline.Error());
  return timeline;
}

std::optional<Pose> ScriptedTimeline::StateAt(const std::vector<ScriptedKey>& keys,
                                              long long frameIndex, double timestamp) {
  std::optional<Pose> state;
  for (const ScriptedKey& key : keys) {
    // The walk goes on to the end, since keys need not be sorted and may mix frames with times:
    // the last applying key in written order wins. With a pose at frame 3 and then a loss at frame
    // 30, frame 2 gives none, frame 10 the pose and frame 30 none; written the other way round,
    // frame 30 would give the pose.
    if (!key.AppliesTo(frameIndex, timestamp)) continue;
    if (key.lost)
      state.reset();
    else
      state = key.ToPose();
  }
  return state;
}

}  // namespace platform
