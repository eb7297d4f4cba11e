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

cv::Point2f Centre(const FeatureImageTarget& target) {
  const cv::Size size = target.features().reference.size();
  return {size.width / 2.0f, size.height / 2.0f};
}

// The matches that put the target's centre in about the same place of the frame: each match,
// with the turn and the scale of its keypoints, says where the centre of the page it belongs to
// lies; a page's matches agree within its tilt, chance matches among clutter scatter over the
// frame. A weakly textured page's dozen true matches then outweigh the dozens of chance matches
// a busy surface gives each of a hundred targets.
std::vector<FeatureIndex::Match> ConsistentlyPlaced(std::vector<FeatureIndex::Match> matches,
                                                    cv::Point2f centre, const cv::Size& frame) {
  // Cells of a sixth of the frame's shorter side, over the frame and one cell around it (a page
  // partly out of view); the matches in the 3 × 3 cells that hold most of them are kept.
  const float cell = std::min(frame.width, frame.height) / 6.0f;
  const int columns = static_cast<int>(std::ceil(frame.width / cell)) + 2;
  const int rows = static_cast<int>(std::ceil(frame.height / cell)) + 2;
  const auto cellOf = [&](const FeatureIndex::Match& m) {
    const float turn = m.turn * static_cast<float>(CV_PI / 180.0);
    const cv::Point2f arm = (centre - m.reference) * m.scale;
    const cv::Point2f at = m.frame + cv::Point2f(arm.x * std::cos(turn) - arm.y * std::sin(turn),
                                                 arm.x * std::sin(turn) + arm.y * std::cos(turn));
    const int column = std::clamp(static_cast<int>(std::floor(at.x / cell)) + 1, 0, columns - 1);
    const int row = std::clamp(static_cast<int>(std::floor(at.y / cell)) + 1, 0, rows - 1);
    return cv::Point(column, row);
  };
  std::vector<cv::Point> cells;
  cv::Mat1i histogram(rows, columns, 0);
  for (const auto& m : matches) {
    cells.push_back(cellOf(m));
    ++histogram(cells.back());
  }
  cv::Mat1i around;
  cv::boxFilter(histogram, around, CV_32S, cv::Size(3, 3), cv::Point(-1, -1), false,
                cv::BORDER_CONSTANT);
  cv::Point peak;
  cv::minMaxLoc(around, nullptr, nullptr, nullptr, &peak);
  std::vector<FeatureIndex::Match> kept;
  for (std::size_t i = 0; i < matches.size(); ++i)
    if (std::abs(cells[i].x - peak.x) <= 1 && std::abs(cells[i].y - peak.y) <= 1)
      kept.push_back(matches[i]);
  return kept;
}

std::vector<cv::Point2f> Outline(const FeatureImageTarget& target, const cv::Matx33d& h) {
  std::vector<cv::Point2f> corners;
  cv::perspectiveTransform(target.ReferenceCorners(), corners, cv::Mat(h));
  return corners;
}

// A fit on this many inliers covering this part of the picture needs no alignment.
constexpr int kSettledInliers = 24;
constexpr double kSettledCover = 0.25;

long long FourSubsets(long long n) { return n < 4 ? 0 : n * (n - 1) * (n - 2) * (n - 3) / 24; }

// Whether a homography still places at least half of the matches that brought the page within
// `pixels` of where they were seen. An alignment started from a loose similarity can settle the
// whole picture on some other texture, a small page lying apart from the matches that found it
// (a chance fit among clutter); a page's own matches stay where the alignment puts them.
bool KeepsMatches(const cv::Matx33d& h, const std::vector<cv::Point2f>& from,
                  const std::vector<cv::Point2f>& to, double pixels) {
  std::vector<cv::Point2f> placed;
  cv::perspectiveTransform(from, placed, cv::Mat(h));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (cv::norm(placed[i] - to[i]) < pixels) ++kept;
  return 2 * kept >= placed.size();
}

}  // namespace

Recogniser::Recogniser(const ImageTrackerSettings& settings)
    : settings_(settings),
      detector_(settings.frameFeatures, settings.frameCellSide, settings.frameFastThreshold),
      aligner_(settings) {}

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
    for (cv::KeyPoint& k : keypoints) {
      k.pt *= static_cast<float>(1.0 / scale);
      k.size *= static_cast<float>(1.0 / scale);
    }

  std::map<int, std::vector<FeatureIndex::Match>> byTarget;
  for (const FeatureIndex::Match& match :
       index.MatchFrame(keypoints, descriptors, settings_.ratioTest, settings_.maxHamming))
    if (!skip.contains(index.targets()[match.target]->runtimeId()))
      byTarget[match.target].push_back(match);
  std::vector<std::pair<int, int>> votes;  // (count, target)
  for (auto& [target, matches] : byTarget) {
    if (static_cast<int>(matches.size()) < settings_.minVotes) continue;
    matches = ConsistentlyTurned(std::move(matches));
    matches = ConsistentlyPlaced(std::move(matches), Centre(*index.targets()[target]), grey.size());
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
    // A small, softly textured page among clutter gives a dozen votes that fit among two or
    // three dozen, so the share of inliers needed is low and a thousand samples are drawn (three
    // hundred missed such pages a frame in four); the adaptive stop ends far sooner on a page
    // with many inliers, and the alignment below rejects what a low share lets through.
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
    if (const auto aligned = Align(*target, cv::Matx33d(h), inFrom, inTo, grey))
      detections.push_back({target, *aligned, inliers});
  }
  return detections;
}

std::optional<cv::Matx33d> Recogniser::Align(const FeatureImageTarget& target,
                                             const cv::Matx33d& homography,
                                             const std::vector<cv::Point2f>& inFrom,
                                             const std::vector<cv::Point2f>& inTo,
                                             const cv::Mat& grey) const {
  // Matched features often bunch on the few detailed spots of a softly textured page, and a
  // homography fitted to a bunch tilts the rest of the page wildly; a similarity (shift, turn,
  // scale) of the same matches puts the outline near enough for the alignment to take over.
  // Many inliers spread over much of the picture already fix the page well and leave no doubt.
  std::vector<cv::Point2f> hull;
  cv::convexHull(inFrom, hull);
  const cv::Size reference = target.features().reference.size();
  if (static_cast<int>(inFrom.size()) >= kSettledInliers &&
      cv::contourArea(hull) >= kSettledCover * reference.area() &&
      PlausibleOutline(Outline(target, homography), grey.size(), settings_.minAreaFraction))
    return homography;
  std::vector<cv::Matx33d> starts{homography};
  if (const cv::Mat similarity =
          cv::estimateAffinePartial2D(inFrom, inTo, cv::noArray(), cv::LMEDS);
      !similarity.empty()) {
    cv::Matx33d s = cv::Matx33d::eye();
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) s(r, c) = similarity.at<double>(r, c);
    starts.push_back(s);
  }
  for (const cv::Matx33d& start : starts) {
    if (!PlausibleOutline(Outline(target, start), grey.size(), settings_.minAreaFraction)) continue;
    // The page's whole picture aligned with the frame where its matches are confirms them (a
    // chance fit of a few features among clutter does not align) and places its corners far
    // better than features that cover part of it.
    const auto aligned = aligner_.Follow(target, start, grey);
    if (aligned &&
        PlausibleOutline(Outline(target, aligned->homography), grey.size(),
                         settings_.minAreaFraction) &&
        KeepsMatches(aligned->homography, inFrom, inTo, settings_.ransacPixels))
      return aligned->homography;
  }
  return std::nullopt;
}

}  // namespace platform
