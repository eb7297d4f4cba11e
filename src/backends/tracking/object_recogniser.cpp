/*
 * Recognises known objects in a grey image and solves their poses from point matches. ObjectIndex
 * stacks the descriptors of its targets into one searchable matrix and maps a matched row back to
 * its target and model point. Recognise groups those matches by target, hands the targets with
 * most matches to SolvePose, and keeps poses with enough inliers facing the camera. SolvePose also
 * serves callers that already have a pose to start from. The model points it gets from Recognise
 * are scaled and in OpenCV's y-down frame.
 */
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

// The camera sits at the origin, so p is also the ray to the point; testing against that ray
// rather than the optical axis stays right towards the image's edge.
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
  // Both row tables grow in step with `sets`, so entry n of each describes row n of the stacked
  // matrix. A target without descriptors adds no rows, and the others keep their own position in
  // targets_.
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
  // The key grows with the row count: 5000 rows have a bit width of 13 and get 15 bits, while 100
  // rows would get 9 and are raised to 10.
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
    // With a ratio of 0.85 and a second neighbour at distance 40, a best distance above 34 is
    // ambiguous.
    if (second >= 0 && near.bestDistance > s.ratioTest * near.secondDistance) {
      // Comparing the targets first also guards the lookup: rowPoint_[second] indexes the features
      // of its own target and may be out of range in another's.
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

namespace {

// How far the points lie from their best plane, as a part of their spread along it, below which
// they are taken as one flat face.
constexpr double kFlatness = 0.02;

bool OnOnePlane(const std::vector<cv::Point3f>& points) {
  cv::Mat data(static_cast<int>(points.size()), 3, CV_32F, const_cast<cv::Point3f*>(points.data()));
  const cv::PCA pca(data, cv::noArray(), cv::PCA::DATA_AS_ROW);
  const auto& spread = pca.eigenvalues;  // variances, largest first
  // Eigenvalues are variances, so the flatness is squared: a spread of 100 along the face allows a
  // thickness of 2, as 4 is 0.0004 of 10000.
  return spread.rows == 3 && spread.at<float>(2) <= kFlatness * kFlatness * spread.at<float>(0);
}

// A pose refined on the points it explains within `pixels`, with how many those are and how far
// they lie from where it puts them.
struct FittedPose {
  SolvedPose solved;
  double meanError = 0;
};

// Tests the pose against all points passed in, not just those it was solved from, so a refined
// pose can win points that RANSAC had left out. The inliers index into `model` and `image`.
FittedPose Fit(const std::vector<cv::Point3f>& model, const std::vector<cv::Point2f>& image,
               const cv::Mat& k, double pixels, cv::Vec3d rvec, cv::Vec3d tvec) {
  const auto explained = [&](std::vector<int>& inliers, double& meanError) {
    std::vector<cv::Point2f> projected;
    cv::projectPoints(model, rvec, tvec, k, cv::noArray(), projected);
    inliers.clear();
    double sum = 0;
    for (std::size_t i = 0; i < model.size(); ++i)
      if (const double e = cv::norm(projected[i] - image[i]); e <= pixels) {
        inliers.push_back(static_cast<int>(i));
        sum += e;
      }
    meanError = inliers.empty() ? pixels : sum / static_cast<double>(inliers.size());
  };
  FittedPose out;
  explained(out.solved.inliers, out.meanError);
  if (out.solved.inliers.size() >= 6) {
    std::vector<cv::Point3f> m;
    std::vector<cv::Point2f> i;
    for (int index : out.solved.inliers) {
      m.push_back(model[index]);
      i.push_back(image[index]);
    }
    // This changes rvec and tvec, which the lambda holds by reference; the second call recounts
    // the inliers so that they belong to the refined pose.
    cv::solvePnPRefineLM(m, i, k, cv::noArray(), rvec, tvec);
    explained(out.solved.inliers, out.meanError);
  }
  out.solved.pose = {rvec, tvec};
  return out;
}

// Whether `a` explains the points better than `b`: clearly more of them, or about as many and
// closer.
bool Better(const FittedPose& a, const FittedPose& b) {
  const auto na = static_cast<double>(a.solved.inliers.size());
  const auto nb = static_cast<double>(b.solved.inliers.size());
  // Of 100 and 96 inliers the gap of 4 is within the allowed 5, so the mean error decides; of 100
  // and 90 the gap of 10 is not, and 100 wins.
  if (std::abs(na - nb) > std::max(2.0, 0.05 * std::max(na, nb))) return na > nb;
  return a.meanError < b.meanError;
}

}  // namespace

std::optional<SolvedPose> SolvePose(const std::vector<cv::Point3f>& model,
                                    const std::vector<cv::Point2f>& image,
                                    const CameraIntrinsics& camera, double pixels, int iterations,
                                    const CvPose* guess) {
  if (model.size() < 6) return std::nullopt;
  const cv::Mat k(CameraMatrix(camera));
  std::vector<int> inliers;
  cv::Vec3d rvec = guess ? guess->rvec : cv::Vec3d(), tvec = guess ? guess->tvec : cv::Vec3d();
  // A guess is of use to the iterative solver; AP3P solves each small sample directly and needs
  // none.
  if (!cv::solvePnPRansac(model, image, k, cv::noArray(), rvec, tvec, guess != nullptr, iterations,
                          static_cast<float>(pixels), 0.99, inliers,
                          guess ? cv::SOLVEPNP_ITERATIVE : cv::SOLVEPNP_AP3P))
    return std::nullopt;
  if (inliers.size() < 6) return std::nullopt;
  FittedPose best = Fit(model, image, k, pixels, rvec, tvec);
  // Seen about face on, the points of one flat face fit two poses tilted the mirror way about
  // equally well, and RANSAC keeps either: both are solved on that face and refined on all the
  // points each explains, and the one that explains them better is kept.
  std::vector<cv::Point3f> m;
  std::vector<cv::Point2f> i;
  for (int index : inliers) {
    m.push_back(model[index]);
    i.push_back(image[index]);
  }
  std::vector<cv::Mat> rvecs, tvecs;
  if (OnOnePlane(m) &&
      cv::solvePnPGeneric(m, i, k, cv::noArray(), rvecs, tvecs, false, cv::SOLVEPNP_IPPE) > 0)
    for (std::size_t s = 0; s < rvecs.size(); ++s) {
      FittedPose other = Fit(model, image, k, pixels, cv::Vec3d(rvecs[s]), cv::Vec3d(tvecs[s]));
      if (Better(other, best)) best = std::move(other);
    }
  const CvPose& pose = best.solved.pose;
  // The negated test also turns away a NaN depth, which `<= 0` would let through.
  if (best.solved.inliers.size() < 6 || !(pose.tvec[2] > 0) || !cv::checkRange(pose.rvec) ||
      !cv::checkRange(pose.tvec))
    return std::nullopt;
  return std::move(best.solved);
}

// Only a reference to the settings is kept, so they must outlive the recogniser. Apart from the
// feature count and FAST threshold, the ORB parameters equal those in ObjectFeatures::Compute;
// change them together, or frame and model descriptors no longer describe a spot alike.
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
  // Skipped objects are dropped before the vote, so they take none of the candidate places.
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
      // Entry i here stays paired with byTarget[t][i]; the facing test below relies on that to
      // find an inlier's normal.
      model.push_back(ToCvFrame(f.points[m.point] * target->scale()));
      image.push_back(m.seen);
    }
    auto solved = SolvePose(model, image, camera, settings_.ransacPixels,
                            settings_.ransacIterations, nullptr);
    if (!solved) continue;
    const int inliers = static_cast<int>(solved->inliers.size());
    // By default 40 matches call for the fixed 15 inliers, as a quarter would be only 10; 100
    // matches call for 25.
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
