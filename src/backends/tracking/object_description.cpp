/*
 * Writes an object target's description to bytes and reads it back, checking the values as it
 * goes. Write lays out a payload of texts, scale, extent, keypoints with normals, descriptors, and
 * tracking points with normals, then seals it under kKind; Read opens the seal and takes the
 * fields in exactly that order. The two must change together, since the payload carries no field
 * tags. The first failed check ends Read with a failure that names the damaged part.
 */
#include "backends/tracking/object_description.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "backends/tracking/description_file.h"

namespace platform {
namespace {

const DescriptionKind kKind{
    .magic = "ORVODESC",
    .version = ObjectDescription::kVersion,
    .noun = "object target description",
    .foreign = "not an object target description (written by `orvanta target compile --object`)"};
constexpr int kDescriptorBytes = 32;
// Bounds that no real object reaches; they keep a damaged count from asking for gigabytes.
constexpr std::uint32_t kMaxKeypoints = 1 << 20;
constexpr std::uint32_t kMaxTrackingPoints = 1 << 16;
constexpr float kMaxCoordinate = 1e6f;

Result<ObjectDescription> Damaged(std::string_view what) {
  return Result<ObjectDescription>::Failure(DamagedDescription(kKind, what));
}

void PutPoint(ByteWriter& out, const cv::Point3f& p) {
  out.Put(p.x);
  out.Put(p.y);
  out.Put(p.z);
}

std::optional<cv::Point3f> GetPoint(ByteReader& in) {
  auto x = in.Get<float>(), y = in.Get<float>(), z = in.Get<float>();
  // Only z is tested, so this counts on a failed read of x or y making the later reads fail as
  // well.
  if (!z) return std::nullopt;
  for (float v : {*x, *y, *z})
    if (!std::isfinite(v) || std::abs(v) > kMaxCoordinate) return std::nullopt;
  return cv::Point3f(*x, *y, *z);
}

std::optional<cv::Point3f> GetNormal(ByteReader& in) {
  auto n = GetPoint(in);
  // Accepts lengths within 0.001 of 1: 1.0005 passes, 1.002 does not. GetPoint has already turned
  // away NaN, which would slip through this comparison.
  if (!n || std::abs(cv::norm(*n) - 1) > 1e-3) return std::nullopt;
  return n;
}

// Points and their normals, `count` of each pair.
bool GetPointsAndNormals(ByteReader& in, std::uint32_t count, std::vector<cv::Point3f>& points,
                         std::vector<cv::Point3f>& normals) {
  // The count must be checked against its limit before the call, because memory is reserved before
  // any point is read: at 1 << 20 points, 12 MiB for each vector.
  points.reserve(count);
  normals.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto p = GetPoint(in);
    auto n = p ? GetNormal(in) : std::nullopt;
    if (!n) return false;
    points.push_back(*p);
    normals.push_back(*n);
  }
  return true;
}

}  // namespace

bool ObjectDescription::LooksLikeOne(std::span<const std::uint8_t> file) {
  // The size test keeps memcmp inside a short file. Only the magic is compared, so a file that
  // passes here may still fail in Read.
  return file.size() >= kKind.magic.size() &&
         std::memcmp(file.data(), kKind.magic.data(), kKind.magic.size()) == 0;
}

std::vector<std::uint8_t> ObjectDescription::Write() const {
  ByteWriter payload;
  payload.PutText(name);
  payload.PutText(uid);
  payload.PutText(meta);
  payload.Put(scale);
  payload.Put(features.extent);
  payload.Put(static_cast<std::uint32_t>(features.points.size()));
  // Normals are indexed by the points' count, so both lists must have the same length; the same
  // holds for the tracking points below.
  for (std::size_t i = 0; i < features.points.size(); ++i) {
    PutPoint(payload, features.points[i]);
    PutPoint(payload, features.normals[i]);
  }
  // PutBytes takes one unbroken run, so a matrix with gaps between its rows is first cloned into a
  // packed one. No descriptor count is written: Read derives the size from the keypoint count, and
  // the matrix must have one row per keypoint.
  const cv::Mat descriptors =
      features.descriptors.isContinuous() ? features.descriptors : features.descriptors.clone();
  payload.PutBytes(descriptors.data, descriptors.total());
  payload.Put(static_cast<std::uint32_t>(features.trackingPoints.size()));
  for (std::size_t i = 0; i < features.trackingPoints.size(); ++i) {
    PutPoint(payload, features.trackingPoints[i]);
    PutPoint(payload, features.trackingNormals[i]);
  }
  return SealDescription(kKind, payload.bytes());
}

Result<ObjectDescription> ObjectDescription::Read(std::span<const std::uint8_t> file) {
  auto opened = OpenDescription(kKind, file);
  if (!opened) return Result<ObjectDescription>::Failure(opened.Error());
  ByteReader in(opened.Value());
  ObjectDescription out;
  auto name = in.GetText(), uid = in.GetText(), meta = in.GetText();
  auto scale = in.Get<float>(), extent = in.Get<float>();
  if (!name || !uid || !meta || !scale || !extent)
    return Damaged("its name, uid, meta, scale or extent cannot be read");
  // NaN is not <= 0, so the finite test is what catches it.
  if (!std::isfinite(*scale) || *scale <= 0) return Damaged("its scale is not a positive number");
  if (!std::isfinite(*extent) || *extent <= 0 || *extent > kMaxCoordinate)
    return Damaged("its extent is out of range");
  out.name = std::move(*name);
  out.uid = std::move(*uid);
  out.meta = std::move(*meta);
  out.scale = *scale;
  out.features.extent = *extent;
  auto keypoints = in.Get<std::uint32_t>();
  if (!keypoints || *keypoints > kMaxKeypoints)
    return Damaged("its keypoint count is out of range");
  if (!GetPointsAndNormals(in, *keypoints, out.features.points, out.features.normals))
    return Damaged("its keypoints cannot be read");
  // 500 keypoints call for 500 * 32 = 16000 bytes. The count was limited above, so the product
  // stays small.
  auto descriptors = in.GetBytes(static_cast<std::size_t>(*keypoints) * kDescriptorBytes);
  if (!descriptors) return Damaged("its descriptors are cut short");
  out.features.descriptors = cv::Mat(static_cast<int>(*keypoints), kDescriptorBytes, CV_8U);
  // The bytes are copied so that the matrix owns its data and does not depend on the file's
  // buffer; with no keypoints there is nothing to copy.
  if (*keypoints > 0)
    std::memcpy(out.features.descriptors.data, descriptors->data(), descriptors->size());
  auto tracking = in.Get<std::uint32_t>();
  if (!tracking || *tracking > kMaxTrackingPoints)
    return Damaged("its tracking point count is out of range");
  if (!GetPointsAndNormals(in, *tracking, out.features.trackingPoints,
                           out.features.trackingNormals))
    return Damaged("its tracking points cannot be read");
  // Leftover bytes mean that the counts and the content disagree, even though every field could be
  // read.
  if (!in.AtEnd()) return Damaged("it has bytes after its tracking points");
  return Result<ObjectDescription>::Success(std::move(out));
}

}  // namespace platform
