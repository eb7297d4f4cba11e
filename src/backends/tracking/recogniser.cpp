#include "backends/tracking/recogniser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace platform {

bool PlausibleOutline(const std::vector<cv::Point2f>& corners, const cv::Size& frame,
                      double minAreaFraction) {
  if (corners.size() != 4) return false;
  for (const cv::Point2f& c : corners)
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
  if (!cv::isContourConvex(corners)) return false;
  // Image y runs down, so the page's clockwise corner order gives a positive signed area.
  const double area = cv::contourArea(corners, true);
  if (area <= minAreaFraction * frame.area()) return false;
  // Opposite sides of a page seen in perspective keep comparable lengths.
  const auto side = [&](int a, int b) { return cv::norm(corners[a] - corners[b]); };
  const double top = side(0, 1), right = side(1, 2), bottom = side(2, 3), left = side(3, 0);
  const auto ratio = [](double a, double b) { return std::min(a, b) / std::max(a, b); };
  return ratio(top, bottom) > 0.2 && ratio(left, right) > 0.2;
}

namespace {

// The matches whose keypoints turned by about the same angle from target to frame. A page seen
// in perspective turns its features alike within a few tens of degrees; matches to a wrong target
// turn every which way, so this leaves few of them (and spares the RANSAC that would reject them).
std::vector<FeatureIndex::Match> ConsistentlyTurned(std::vector<FeatureIndex::Match> matches) {
  constexpr int kBins = 12;
  std::array<int, kBins> histogram{};
  const auto bin = [](float turn) {
    const float wrapped = std::fmod(std::fmod(turn, 360.0f) + 360.0f, 360.0f);
    return std::min(kBins - 1, static_cast<int>(wrapped / (360.0f / kBins)));
  };
  for (const auto& m : matches) ++histogram[bin(m.turn)];
  int peak = 0;
  for (int b = 0; b < kBins; ++b) {
    const auto window = [&](int at) {
      return histogram[(at + kBins - 1) % kBins] + histogram[at] + histogram[(at + 1) % kBins];
    };
    if (window(b) > window(peak)) peak = b;
  }
  std::erase_if(matches, [&](const FeatureIndex::Match& m) {
    const int d = (bin(m.turn) - peak + kBins) % kBins;
    return d != 0 && d != 1 && d != kBins - 1;
  });
  return matches;
}

long long FourSubsets(long long n) { return n < 4 ? 0 : n * (n - 1) * (n - 2) * (n - 3) / 24; }

}  // namespace

Recogniser::Recogniser(const ImageTrackerSettings& settings)
    : settings_(settings),
      detector_(settings.frameFeatures, settings.frameCellSide, settings.frameFastThreshold) {}

std::vector<Detection> Recogniser::Recognise(const FeatureIndex& index, const cv::Mat& grey,
                                             const cv::Mat& mask, const std::set<int>& skip) const {
  std::vector<Detection> detections;
  if (index.empty()) return detections;
  cv::Mat image = grey, imageMask = mask;
  const double scale = std::min(
      1.0, static_cast<double>(settings_.recognitionShortSide) / std::min(grey.rows, grey.cols));
  if (scale < 1.0) {
    cv::resize(grey, image, cv::Size(), scale, scale, cv::INTER_AREA);
    if (!mask.empty()) cv::resize(mask, imageMask, image.size(), 0, 0, cv::INTER_NEAREST);
  }
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  detector_.DetectAndCompute(image, imageMask, keypoints, descriptors);
  if (scale < 1.0)
    for (cv::KeyPoint& k : keypoints) k.pt *= static_cast<float>(1.0 / scale);

  std::map<int, std::vector<FeatureIndex::Match>> byTarget;
  for (const FeatureIndex::Match& match :
       index.MatchFrame(keypoints, descriptors, settings_.ratioTest, settings_.maxHamming))
    if (!skip.contains(index.targets()[match.target]->runtimeId()))
      byTarget[match.target].push_back(match);
  std::vector<std::pair<int, int>> votes;  // (count, target)
  for (auto& [target, matches] : byTarget) {
    if (static_cast<int>(matches.size()) < settings_.minVotes) continue;
    matches = ConsistentlyTurned(std::move(matches));
    if (static_cast<int>(matches.size()) >= settings_.minVotes)
      votes.emplace_back(static_cast<int>(matches.size()), target);
  }
  std::sort(votes.rbegin(), votes.rend());
  if (static_cast<int>(votes.size()) > settings_.candidatesPerFrame)
    votes.resize(settings_.candidatesPerFrame);

  for (const auto& [count, slot] : votes) {
    std::vector<cv::Point2f> from, to;
    for (const FeatureIndex::Match& m : byTarget[slot]) {
      from.push_back(m.reference);
      to.push_back(m.frame);
    }
    std::vector<unsigned char> inlierMask;
    // A true page gives far more than the needed share of inliers, so a few hundred samples find
    // it; a wrong candidate then costs a few hundred samples instead of the default two thousand.
    // OpenCV's fast USAC variant tests each sample's model on a few matches first and drops the
    // bad ones early, which is most of what a wrong candidate costs.
    // With few votes, as many samples as there are distinct ones do: when the 7 inliers needed by
    // default are among them, at least 35 of those samples (7 choose 4) are all inliers, and
    // drawing that many misses all of them with a chance of about e^-35.
    const int samples = static_cast<int>(std::min<long long>(
        settings_.ransacIterations, FourSubsets(static_cast<long long>(from.size()))));
    cv::Mat h = cv::findHomography(from, to, cv::USAC_FAST, settings_.ransacPixels, inlierMask,
                                   samples, 0.995);
    if (h.empty()) continue;
    const int inliers = cv::countNonZero(inlierMask);
    if (inliers < settings_.minInliers || inliers < settings_.minInlierRatio * count) continue;
    // Refit on the inliers only: RANSAC's model comes from a minimal sample.
    std::vector<cv::Point2f> inFrom, inTo;
    for (std::size_t i = 0; i < inlierMask.size(); ++i)
      if (inlierMask[i]) {
        inFrom.push_back(from[i]);
        inTo.push_back(to[i]);
      }
    cv::Mat refined = cv::findHomography(inFrom, inTo, 0);
    if (!refined.empty()) h = refined;
    const auto& target = index.targets()[slot];
    std::vector<cv::Point2f> corners;
    cv::perspectiveTransform(target->ReferenceCorners(), corners, h);
    if (!PlausibleOutline(corners, grey.size(), settings_.minAreaFraction)) continue;
    detections.push_back({target, cv::Matx33d(h), inliers});
  }
  return detections;
}

}  // namespace platform
