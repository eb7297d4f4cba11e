#include "backends/tracking/object_recogniser.h"

#include <algorithm>
#include <bit>
#include <map>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>

namespace platform {
namespace {

// Inliers whose surfaces face away from the camera under the solved pose betray a chance fit.
constexpr double kMinFacingShare = 0.8;

bool Facing(const cv::Matx33d& r, const cv::Vec3d& t, const cv::Point3f& point,
            const cv::Point3f& normal) {
  const cv::Vec3d p = r * cv::Vec3d(point.x, point.y, point.z) + t;
  const cv::Vec3d n = r * cv::Vec3d(normal.x, normal.y, normal.z);
  return n.dot(p) < 0;
}

}  // namespace

ObjectIndex::ObjectIndex(std::vector<std::shared_ptr<FeatureObjectTarget>> targets)
    : targets_(std::move(targets)) {
  std::vector<cv::Mat> sets;
  for (std::size_t t = 0; t < targets_.size(); ++t) {
    const ObjectFeatures& f = targets_[t]->features();
    if (f.descriptors.empty()) continue;
    sets.push_back(f.descriptors);
    rowTarget_.insert(rowTarget_.end(), f.descriptors.rows, static_cast<int>(t));
    for (int i = 0; i < f.descriptors.rows; ++i) rowPoint_.push_back(i);
  }
  if (sets.empty()) return;
  cv::Mat descriptors;
  cv::vconcat(sets, descriptors);
  const int keyBits = std::clamp(
      static_cast<int>(std::bit_width(static_cast<unsigned>(descriptors.rows))) + 2, 10, 20);
  index_ = HammingHashIndex(descriptors, 8, keyBits);
}

std::vector<ObjectIndex::Match> ObjectIndex::MatchFrame(const std::vector<cv::KeyPoint>& keypoints,
                                                        const cv::Mat& descriptors,
                                                        const ObjectTrackerSettings& s) const {
  std::vector<Match> out;
  if (index_.empty() || descriptors.empty()) return out;
  for (int q = 0; q < descriptors.rows; ++q) {
    const HammingHashIndex::Neighbours near = index_.Nearest(descriptors.ptr(q));
    const int best = near.best;
    if (best < 0 || near.bestDistance > s.maxHamming) continue;
    // A second neighbour at nearly the same spot of the same object is that spot seen from
    // another view, not an ambiguity.
    const int second = near.second;
    if (second >= 0 && near.bestDistance > s.ratioTest * near.secondDistance) {
      const bool sameSpot =
          rowTarget_[second] == rowTarget_[best] &&
          cv::norm(targets_[rowTarget_[best]]->features().points[rowPoint_[best]] -
                   targets_[rowTarget_[best]]->features().points[rowPoint_[second]]) <
              targets_[rowTarget_[best]]->features().extent / 40;
      if (!sameSpot) continue;
    }
    out.push_back({rowTarget_[best], rowPoint_[best], keypoints[q].pt});
  }
  return out;
}

std::optional<SolvedPose> SolvePose(const std::vector<cv::Point3f>& model,
                                    const std::vector<cv::Point2f>& image,
                                    const CameraIntrinsics& camera, double pixels, int iterations,
                                    const CvPose* guess) {
  if (model.size() < 6) return std::nullopt;
  const cv::Mat k(CameraMatrix(camera));
  SolvedPose out;
  cv::Vec3d rvec = guess ? guess->rvec : cv::Vec3d(), tvec = guess ? guess->tvec : cv::Vec3d();
  if (!cv::solvePnPRansac(model, image, k, cv::noArray(), rvec, tvec, guess != nullptr, iterations,
                          static_cast<float>(pixels), 0.99, out.inliers,
                          guess ? cv::SOLVEPNP_ITERATIVE : cv::SOLVEPNP_AP3P))
    return std::nullopt;
  if (out.inliers.size() < 6) return std::nullopt;
  std::vector<cv::Point3f> m;
  std::vector<cv::Point2f> i;
  for (int index : out.inliers) {
    m.push_back(model[index]);
    i.push_back(image[index]);
  }
  cv::solvePnPRefineLM(m, i, k, cv::noArray(), rvec, tvec);
  if (!(tvec[2] > 0) || !cv::checkRange(rvec) || !cv::checkRange(tvec)) return std::nullopt;
  out.pose = {rvec, tvec};
  return out;
}

ObjectRecogniser::ObjectRecogniser(const ObjectTrackerSettings& settings)
    : settings_(settings),
      orb_(cv::ORB::create(settings.frameFeatures, 1.2f, 4, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31,
                           settings.frameFastThreshold)) {}

std::vector<ObjectDetection> ObjectRecogniser::Recognise(const ObjectIndex& index,
                                                         const cv::Mat& grey,
                                                         const CameraIntrinsics& camera,
                                                         const std::set<int>& skip) const {
  std::vector<ObjectDetection> out;
  if (index.targets().empty()) return out;
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  orb_->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
  std::map<int, std::vector<ObjectIndex::Match>> byTarget;
  for (const ObjectIndex::Match& m : index.MatchFrame(keypoints, descriptors, settings_))
    if (!skip.contains(index.targets()[m.target]->runtimeId())) byTarget[m.target].push_back(m);
  std::vector<std::pair<int, int>> votes;  // (count, target)
  for (const auto& [target, matches] : byTarget)
    if (static_cast<int>(matches.size()) >= settings_.minMatches)
      votes.emplace_back(static_cast<int>(matches.size()), target);
  std::sort(votes.rbegin(), votes.rend());
  if (static_cast<int>(votes.size()) > settings_.candidatesPerFrame)
    votes.resize(settings_.candidatesPerFrame);

  for (const auto& [count, t] : votes) {
    const auto& target = index.targets()[t];
    const ObjectFeatures& f = target->features();
    std::vector<cv::Point3f> model;
    std::vector<cv::Point2f> image;
    for (const ObjectIndex::Match& m : byTarget[t]) {
      model.push_back(ToCvFrame(f.points[m.point] * target->scale()));
      image.push_back(m.seen);
    }
    auto solved = SolvePose(model, image, camera, settings_.ransacPixels,
                            settings_.ransacIterations, nullptr);
    if (!solved) continue;
    const int inliers = static_cast<int>(solved->inliers.size());
    if (inliers < settings_.minInliers || inliers < settings_.minInlierRatio * count) continue;
    const cv::Matx33d r = solved->pose.Rotation();
    int facing = 0;
    for (int i : solved->inliers)
      if (Facing(r, solved->pose.tvec, model[i], ToCvFrame(f.normals[byTarget[t][i].point])))
        ++facing;
    if (facing < kMinFacingShare * inliers) continue;
    out.push_back({target, solved->pose, inliers});
  }
  return out;
}

}  // namespace platform
