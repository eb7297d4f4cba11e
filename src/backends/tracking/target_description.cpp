/*
 * Turns a target description into file bytes and back. Write puts the fields into a payload in a
 * fixed order and seals it with kKind; Read opens the file with the same kKind and takes the
 * fields out in that same order, so a change to one side needs the matching change on the other.
 * Read checks each count against a bound before relying on it, and a failed check returns a reason
 * instead of a partly filled description.
 */
#include "backends/tracking/target_description.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "backends/tracking/description_file.h"

namespace platform {
namespace {

const DescriptionKind kKind{
    .magic = "ORVTDESC",
    .version = TargetDescription::kVersion,
    .noun = "target description",
    .foreign = "not a target description (written by `orvanta target compile`)"};
constexpr int kDescriptorBytes = 32;
// Bounds that no real target reaches; they keep a damaged count from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint32_t kMaxLevels = 32;
// ReadLevel reserves room for the stated number of keypoints before it has seen their bytes, so
// this bound also limits that allocation: 1 << 20 is 1,048,576.
constexpr std::uint32_t kMaxKeypoints = 1 << 20;
constexpr std::uint32_t kMaxTrackingPoints = 1 << 16;

Result<TargetDescription> Damaged(std::string what) {
  return Result<TargetDescription>::Failure(DamagedDescription(kKind, what));
}

bool Finite(float value) { return std::isfinite(value); }

// Both far edges count as inside, so x = 480 passes in a picture 480 wide.
bool Inside(float x, float y, const cv::Size& reference) {
  return Finite(x) && Finite(y) && x >= 0 && y >= 0 && x <= reference.width &&
         y <= reference.height;
}

std::optional<FeatureLevel> ReadLevel(ByteReader& in, const cv::Size& reference) {
  auto scale = in.Get<float>();
  auto count = in.Get<std::uint32_t>();
  if (!scale || !count || !Finite(*scale) || *scale <= 0 || *scale > 1 || *count > kMaxKeypoints)
    return std::nullopt;
  FeatureLevel level{.scale = *scale};
  level.keypoints.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    // The initialisers run left to right, which gives the file's order. Testing only the last
    // value relies on a short read making the later reads fail too.
    auto x = in.Get<float>(), y = in.Get<float>(), size = in.Get<float>(), angle = in.Get<float>(),
         response = in.Get<float>();
    if (!response) return std::nullopt;
    if (!Inside(*x, *y, reference) || !Finite(*size) || !Finite(*angle) || !Finite(*response))
      return std::nullopt;
    // The octave is not in the file and is set to 0; the level's own scale says which copy of the
    // reference the keypoint belongs to.
    level.keypoints.emplace_back(cv::Point2f(*x, *y), *size, *angle, *response, 0);
  }
  auto descriptors = in.GetBytes(static_cast<std::size_t>(*count) * kDescriptorBytes);
  if (!descriptors) return std::nullopt;
  level.descriptors = cv::Mat(static_cast<int>(*count), kDescriptorBytes, CV_8U);
  // A level without keypoints is accepted, but its matrix has no data to copy into.
  if (*count > 0) std::memcpy(level.descriptors.data, descriptors->data(), descriptors->size());
  return level;
}

std::optional<std::vector<cv::Point2f>> ReadTrackingPoints(ByteReader& in,
                                                           const cv::Size& reference) {
  auto count = in.Get<std::uint32_t>();
  if (!count || *count > kMaxTrackingPoints) return std::nullopt;
  std::vector<cv::Point2f> points;
  points.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto x = in.Get<float>(), y = in.Get<float>();
    if (!y || !Inside(*x, *y, reference)) return std::nullopt;
    points.emplace_back(*x, *y);
  }
  return points;
}

}  // namespace

std::vector<std::uint8_t> TargetDescription::Write() const {
  ByteWriter payload;
  payload.PutText(name);
  payload.PutText(uid);
  payload.PutText(meta);
  payload.Put(scale);
  // The pixels are written as one unbroken run of bytes, while a matrix cut out of a larger one
  // has gaps between its rows; cloning closes them.
  const cv::Mat reference =
      features.reference.isContinuous() ? features.reference : features.reference.clone();
  payload.Put(static_cast<std::uint32_t>(reference.cols));
  payload.Put(static_cast<std::uint32_t>(reference.rows));
  // total() counts elements, which equals bytes only because the picture has one 8-bit channel.
  payload.PutBytes(reference.data, reference.total());
  payload.Put(static_cast<std::uint32_t>(features.levels.size()));
  for (const FeatureLevel& level : features.levels) {
    payload.Put(level.scale);
    payload.Put(static_cast<std::uint32_t>(level.keypoints.size()));
    for (const cv::KeyPoint& k : level.keypoints) {
      payload.Put(k.pt.x);
      payload.Put(k.pt.y);
      payload.Put(k.size);
      payload.Put(k.angle);
      payload.Put(k.response);
    }
    const cv::Mat descriptors =
        level.descriptors.isContinuous() ? level.descriptors : level.descriptors.clone();
    // 180 keypoints give 180 × 32 = 5760 bytes; no length is written, as ReadLevel derives it from
    // the keypoint count.
    payload.PutBytes(descriptors.data, descriptors.total());
  }
  payload.Put(static_cast<std::uint32_t>(features.trackingPoints.size()));
  for (const cv::Point2f& p : features.trackingPoints) {
    payload.Put(p.x);
    payload.Put(p.y);
  }

  return SealDescription(kKind, payload.bytes());
}

Result<TargetDescription> TargetDescription::Read(std::span<const std::uint8_t> file) {
  auto opened = OpenDescription(kKind, file);
  if (!opened) return Result<TargetDescription>::Failure(opened.Error());
  ByteReader in(opened.Value());
  TargetDescription out;
  auto name = in.GetText(), uid = in.GetText(), meta = in.GetText();
  auto scale = in.Get<float>();
  auto width = in.Get<std::uint32_t>(), height = in.Get<std::uint32_t>();
  // Reading goes on past a refused text length, so every field is checked.
  if (!name || !uid || !meta || !scale || !width || !height)
    return Damaged("its name, uid, meta, scale or picture size cannot be read");
  if (!Finite(*scale) || *scale <= 0) return Damaged("its scale is not a positive number");
  if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide)
    return Damaged("its picture size is out of range");
  // The bytes are fetched before the matrix is allocated, so a stated size of 16384 × 16384 over a
  // short payload fails here first.
  auto pixels = in.GetBytes(static_cast<std::size_t>(*width) * *height);
  if (!pixels) return Damaged("its picture is cut short");
  out.name = std::move(*name);
  out.uid = std::move(*uid);
  out.meta = std::move(*meta);
  out.scale = *scale;
  out.features.reference = cv::Mat(static_cast<int>(*height), static_cast<int>(*width), CV_8UC1);
  std::memcpy(out.features.reference.data, pixels->data(), pixels->size());
  auto levels = in.Get<std::uint32_t>();
  if (!levels || *levels == 0 || *levels > kMaxLevels)
    return Damaged("its level count is out of range");
  for (std::uint32_t i = 0; i < *levels; ++i) {
    auto level = ReadLevel(in, out.features.reference.size());
    if (!level) return Damaged("level " + std::to_string(i) + " cannot be read");
    out.features.levels.push_back(std::move(*level));
  }
  auto trackingPoints = ReadTrackingPoints(in, out.features.reference.size());
  if (!trackingPoints) return Damaged("its tracking points cannot be read");
  out.features.trackingPoints = std::move(*trackingPoints);
  // Leftover bytes mean that the counts and the payload disagree, even if each field looked valid.
  if (!in.AtEnd()) return Damaged("it has bytes after its tracking points");
  return Result<TargetDescription>::Success(std::move(out));
}

}  // namespace platform
