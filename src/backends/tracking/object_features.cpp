#include "backends/tracking/object_features.h"

#include <algorithm>
#include <map>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <tuple>

#include "backends/model/model_rasteriser.h"
#include "backends/tracking/object_pose.h"

namespace platform {
namespace {

// Keypoints closer than this to the silhouette describe the background as much as the object.
constexpr int kSilhouetteMargin = 7;
// Surfaces seen this obliquely are left out: their texture is squeezed beyond recognition.
constexpr float kMostOblique = 0.25f;
// Descriptors of one spot seen in several views are kept once unless they differ this much.
constexpr int kDistinctBits = 48;

struct Lifted {
  cv::Point3f point, normal;
};

// The model point under a pixel of a view, when the surface there faces the camera well enough.
std::optional<Lifted> Lift(const ModelView& view, const TexturedModel& model, const Pose& pose,
                           const CameraIntrinsics& camera, cv::Point2f pixel) {
  const cv::Point at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  if (!cv::Rect(0, 0, view.depth.cols, view.depth.rows).contains(at)) return std::nullopt;
  const float z = view.depth.at<float>(at);
  const int face = view.face.at<int>(at);
  if (z <= 0 || face < 0) return std::nullopt;
  const CvPose cv = CvPose::From(pose);
  const cv::Matx33d r = cv.Rotation();
  const cv::Vec3d inCamera((pixel.x - camera.cx) * z / camera.fx,
                           (pixel.y - camera.cy) * z / camera.fy, z);
  const cv::Vec3d p = r.t() * (inCamera - cv.tvec);
  const cv::Vec3f& n = model.triangles[face].normal;
  const cv::Point3f nCvFrame = ToCvFrame({n[0], n[1], n[2]});
  // The surface must face the camera: its normal against the ray to it (both in OpenCV's frame).
  const cv::Vec3d ray = cv::normalize(inCamera);
  if (-(r * cv::Vec3d(nCvFrame.x, nCvFrame.y, nCvFrame.z)).dot(ray) < kMostOblique)
    return std::nullopt;
  return Lifted{ToCvFrame(cv::Point3f(static_cast<float>(p[0]), static_cast<float>(p[1]),
                                      static_cast<float>(p[2]))),
                {n[0], n[1], n[2]}};
}

}  // namespace

ObjectFeatures ObjectFeatures::Compute(const TexturedModel& model,
                                       const ObjectFeatureSettings& settings) {
  ObjectFeatures out{.extent = model.Extent()};
  const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(
      settings.viewSize.width, settings.viewSize.height, settings.verticalFov);
  cv::Ptr<cv::ORB> orb =
      cv::ORB::create(settings.featuresPerView, 1.2f, 4, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31, 15);
  const cv::Mat margin = cv::getStructuringElement(
      cv::MORPH_ELLIPSE, cv::Size(2 * kSilhouetteMargin + 1, 2 * kSilhouetteMargin + 1));
  // Kept descriptors by spot (a cell of a grid over the model), to leave out repeats.
  const float cell = out.extent / 80;
  std::map<std::tuple<int, int, int>, std::vector<int>> bySpot;
  std::map<std::tuple<int, int, int>, bool> trackedSpots;
  const auto spotOf = [&](const cv::Point3f& p) {
    return std::tuple(static_cast<int>(std::floor(p.x / cell)),
                      static_cast<int>(std::floor(p.y / cell)),
                      static_cast<int>(std::floor(p.z / cell)));
  };
  const auto sphere = SphereDirections(settings.viewDirections);
  std::vector<cv::Point3f> trackingPoints, trackingNormals;
  for (float distance : settings.viewDistances) {
    for (std::size_t d = 0; d < sphere.size(); ++d) {
      const Pose pose = LookAtPose(model.Centre(), sphere[d], distance * out.extent);
      const ModelView view = RasteriseModel(model, 1.0f, pose, camera, settings.viewSize);
      cv::Mat grey, inner;
      cv::cvtColor(view.rgb, grey, cv::COLOR_RGB2GRAY);
      cv::erode(view.mask, inner, margin);
      std::vector<cv::KeyPoint> keypoints;
      cv::Mat descriptors;
      orb->detectAndCompute(grey, inner, keypoints, descriptors);
      for (std::size_t k = 0; k < keypoints.size(); ++k) {
        const auto lifted = Lift(view, model, pose, camera, keypoints[k].pt);
        if (!lifted) continue;
        auto& kept = bySpot[spotOf(lifted->point)];
        const cv::Mat row = descriptors.row(static_cast<int>(k));
        const bool repeat = std::any_of(kept.begin(), kept.end(), [&](int i) {
          return cv::norm(out.descriptors.row(i), row, cv::NORM_HAMMING) < kDistinctBits;
        });
        if (repeat) continue;
        kept.push_back(out.descriptors.rows);
        out.points.push_back(lifted->point);
        out.normals.push_back(lifted->normal);
        out.descriptors.push_back(row);
      }
      std::vector<cv::Point2f> corners;
      cv::goodFeaturesToTrack(grey, corners, 80, 0.02, 8, inner);
      for (const cv::Point2f& c : corners) {
        const auto lifted = Lift(view, model, pose, camera, c);
        if (!lifted) continue;
        const auto spot = spotOf(lifted->point * 0.25f);  // a coarser grid: spread them out
        if (trackedSpots[spot]) continue;
        trackedSpots[spot] = true;
        trackingPoints.push_back(lifted->point);
        trackingNormals.push_back(lifted->normal);
      }
    }
  }
  // Keep an even spread when there are too many: every n-th in the order found.
  const std::size_t step =
      std::max<std::size_t>(1, (trackingPoints.size() + settings.trackingPoints - 1) /
                                   std::max(1, settings.trackingPoints));
  for (std::size_t i = 0; i < trackingPoints.size(); i += step) {
    out.trackingPoints.push_back(trackingPoints[i]);
    out.trackingNormals.push_back(trackingNormals[i]);
  }
  return out;
}

}  // namespace platform
