/*
 * Locates a flat reference image in a new grey frame, starting from a predicted homography. Follow
 * runs FollowOnce and repeats it when the result lies far from the prediction. A pass cuts out the
 * part of the frame where the page should be, warps the reference into that same cut-out, and lets
 * optical flow measure how far the points sit from their predicted places. A homography from
 * reference pixels to whole-frame pixels is then fitted, and several checks on the way end the
 * pass with nullopt.
 */
#include "backends/tracking/target_follower.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "backends/tracking/recogniser.h"

namespace platform {
namespace {

std::vector<cv::Point2f> Project(const std::vector<cv::Point2f>& points, const cv::Matx33d& h) {
  std::vector<cv::Point2f> out;
  if (!points.empty()) cv::perspectiveTransform(points, out, cv::Mat(h));
  return out;
}

// Compares two homographies by the greatest distance, in frame pixels, between their corner
// positions, since the matrix entries themselves have no common scale.
double LargestCornerShift(const FeatureImageTarget& target, const cv::Matx33d& a,
                          const cv::Matx33d& b) {
  const auto corners = target.ReferenceCorners();
  const auto pa = Project(corners, a), pb = Project(corners, b);
  double largest = 0;
  for (std::size_t i = 0; i < pa.size(); ++i) largest = std::max(largest, cv::norm(pa[i] - pb[i]));
  return largest;
}

}  // namespace

std::optional<TargetFollower::Followed> TargetFollower::Follow(const FeatureImageTarget& target,
                                                               const cv::Matx33d& predicted,
                                                               const cv::Mat& grey) const {
  auto first = FollowOnce(target, predicted, grey);
  // A poor prediction (fast motion, a recognition made some frames ago) leaves the warped
  // reference distorted against the frame; one more pass from the new estimate settles it.
  if (first && LargestCornerShift(target, predicted, first->homography) > 2.0) {
    // The second pass may lose at most a fifth of the inliers: after 50 in the first, 40 is
    // accepted, while 39 or a failed pass falls back to the first result.
    if (auto second = FollowOnce(target, first->homography, grey);
        second && second->inliers >= first->inliers * 0.8)
      return second;
  }
  return first;
}

std::optional<TargetFollower::Followed> TargetFollower::FollowOnce(const FeatureImageTarget& target,
                                                                   const cv::Matx33d& predicted,
                                                                   const cv::Mat& grey) const {
  const cv::Mat& reference = target.features().reference;
  const std::vector<cv::Point2f> corners = Project(target.ReferenceCorners(), predicted);
  const int margin = settings_.flowWindow * 2;
  cv::Rect roi = cv::boundingRect(corners);
  roi.x -= margin;
  roi.y -= margin;
  roi.width += 2 * margin;
  roi.height += 2 * margin;
  roi &= cv::Rect(0, 0, grey.cols, grey.rows);
  // Clipping may leave a sliver or nothing. With a window of 21, a page whose right edge is
  // predicted at x = -10 keeps about 32 columns, under the 42 required.
  if (roi.width < 2 * settings_.flowWindow || roi.height < 2 * settings_.flowWindow)
    return std::nullopt;

  // The points to follow: inside the page by half a flow window, so that the warped template
  // around them shows the page and not the black outside of the warp.
  const float border = static_cast<float>(settings_.flowWindow) / 2.0f;
  std::vector<cv::Point2f> referencePoints;
  for (const cv::Point2f& p : target.trackingPoints()) {
    if (p.x < border || p.y < border || p.x > reference.cols - border ||
        p.y > reference.rows - border)
      continue;
    referencePoints.push_back(p);
  }
  std::vector<cv::Point2f> from;
  std::vector<cv::Point2f> kept;
  for (const cv::Point2f& p : referencePoints) {
    // Dividing by q[2] completes the projection, and subtracting the ROI's corner gives the place
    // in the template: 320,200 in the frame is 20,50 for an ROI at 300,150.
    const cv::Vec3d q = predicted * cv::Vec3d(p.x, p.y, 1.0);
    const cv::Point2f f(static_cast<float>(q[0] / q[2]) - roi.x,
                        static_cast<float>(q[1] / q[2]) - roi.y);
    if (f.x < border || f.y < border || f.x >= roi.width - border || f.y >= roi.height - border)
      continue;
    from.push_back(f);
    kept.push_back(p);
    if (static_cast<int>(kept.size()) >= settings_.trackingPoints) break;
  }
  if (static_cast<int>(kept.size()) < settings_.minTrackedPoints) return std::nullopt;

  const cv::Matx33d toRoi(1, 0, -roi.x, 0, 1, -roi.y, 0, 0, 1);
  cv::Mat& templ = scratch_.templ;
  cv::Mat& valid = scratch_.valid;
  // The matrix takes reference pixels straight to ROI pixels, so template and frame cut-out share
  // coordinates and a perfect prediction would give zero flow.
  cv::warpPerspective(reference, templ, cv::Mat(toRoi * predicted), roi.size(), cv::INTER_LINEAR,
                      cv::BORDER_CONSTANT, 0);
  // The page's outline in the template, drawn rather than warped: a second warp would cost as
  // much as the first.
  constexpr int kShift = 4;
  // fillConvexPoly takes integers with kShift fractional bits, here sixteenths of a pixel: 10.3
  // becomes 165.
  std::vector<cv::Point> outline;
  for (const cv::Point2f& c : corners)
    outline.emplace_back(cvRound((c.x - roi.x) * (1 << kShift)),
                         cvRound((c.y - roi.y) * (1 << kShift)));
  // create keeps the last frame's pixels when the size is unchanged, so the mask has to be cleared
  // before drawing.
  valid.create(roi.size(), CV_8U);
  valid.setTo(0);
  cv::fillConvexPoly(valid, outline, cv::Scalar(255), cv::LINE_8, kShift);
  const cv::Mat frameRoi = grey(roi);
  // Lighting changes the page's brightness and contrast; match the template to the frame.
  cv::Scalar templMean, templStd, frameMean, frameStd;
  cv::meanStdDev(templ, templMean, templStd, valid);
  cv::meanStdDev(frameRoi, frameMean, frameStd, valid);
  // Template mean 100 and deviation 40 against frame 80 and 20 give gain 0.5 and offset 30, so 140
  // becomes 100. A nearly uniform template is left alone, as its tiny deviation would blow up the
  // gain.
  if (templStd[0] > 1.0) {
    const double gain = frameStd[0] / templStd[0];
    templ.convertTo(templ, CV_8U, gain, frameMean[0] - gain * templMean[0]);
  }
  // Outside the page the template shows the frame itself, so the flow's coarse levels see the
  // page's true outline rather than a black surround.
  cv::Mat& outside = scratch_.outside;
  cv::bitwise_not(valid, outside);
  // This has to follow the brightness match, which would otherwise rescale these frame pixels too.
  frameRoi.copyTo(templ, outside);

  std::vector<cv::Point2f> to;
  std::vector<unsigned char> status;
  std::vector<float> error;
  cv::calcOpticalFlowPyrLK(
      templ, frameRoi, from, to, status, error,
      cv::Size(settings_.flowWindow, settings_.flowWindow), settings_.flowLevels,
      cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03));
  std::vector<cv::Point2f> matchedReference, matchedFrame;
  for (std::size_t i = 0; i < to.size(); ++i) {
    if (!status[i] || error[i] > 24.0f) continue;
    matchedReference.push_back(kept[i]);
    matchedFrame.push_back(to[i] +
                           cv::Point2f(static_cast<float>(roi.x), static_cast<float>(roi.y)));
  }
  if (static_cast<int>(matchedReference.size()) < settings_.minTrackedPoints) return std::nullopt;
  std::vector<unsigned char> inlierMask;
  cv::Mat h = cv::findHomography(matchedReference, matchedFrame, cv::RANSAC,
                                 settings_.trackingRansacPixels, inlierMask, 500, 0.995);
  if (h.empty()) return std::nullopt;
  const int inliers = cv::countNonZero(inlierMask);
  // The ratio counts against all points sent to the flow: at 0.5 with 80 sent, 40 inliers are
  // needed even if only 45 matched.
  if (inliers < settings_.minTrackedPoints || inliers < settings_.minTrackedRatio * kept.size())
    return std::nullopt;
  std::vector<cv::Point2f> inFrom, inTo;
  for (std::size_t i = 0; i < inlierMask.size(); ++i)
    if (inlierMask[i]) {
      inFrom.push_back(matchedReference[i]);
      inTo.push_back(matchedFrame[i]);
    }
  // Fits once more by least squares on the inliers alone; when that gives nothing, the RANSAC
  // estimate stands.
  cv::Mat refined = cv::findHomography(inFrom, inTo, 0);
  if (!refined.empty()) h = refined;
  const cv::Matx33d homography(h);
  if (!PlausibleOutline(Project(target.ReferenceCorners(), homography), grey.size(),
                        settings_.minAreaFraction / 4))
    return std::nullopt;
  return Followed{homography, inliers};
}

}  // namespace platform
