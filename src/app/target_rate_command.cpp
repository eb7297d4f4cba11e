/*
 * Rates pictures as tracking targets, printing one line for each and drawing an overlay when a
 * path is given. The features are computed once per picture and serve both the rating and the
 * drawing. The first failure ends the command; lines and overlays already produced remain.
 */
#include "app/target_rate_command.h"

#include <fmt/format.h>

#include <iostream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/exit_status.h"
#include "backends/tracking/target_rating.h"

namespace app {
namespace {

int Fail(const std::string& message) {
  std::cerr << "orvanta target rate: " << message << "\n";
  return exit_status::kFailed;
}

// The reference picture in grey with its recognition features (green circles, as large as the
// feature) and its following corners (orange dots).
cv::Mat Overlay(const platform::TargetFeatures& features) {
  cv::Mat picture;
  // The grey reference needs three channels before coloured marks can be drawn; OpenCV orders them
  // blue, green, red.
  cv::cvtColor(features.reference, picture, cv::COLOR_GRAY2BGR);
  // Draws the first level only, and nothing when there are no levels, as front() needs one. The
  // radius is at least 3: a size of 40 gives 10, a size of 8 gives 3.
  for (const cv::KeyPoint& k :
       features.levels.empty() ? std::vector<cv::KeyPoint>{} : features.levels.front().keypoints)
    cv::circle(picture, k.pt, std::max(3, static_cast<int>(k.size / 4)), {60, 220, 60}, 1,
               cv::LINE_AA);
  for (const cv::Point2f& p : features.trackingPoints)
    cv::circle(picture, p, 2, {0, 140, 255}, cv::FILLED, cv::LINE_AA);
  return picture;
}

}  // namespace

std::string DescribeRating(const platform::TargetRating& rating) {
  // Coverage and repetition are fractions: 0.88 prints as 88 %.
  std::string line = fmt::format(
      "{}/5 ({} features, {:.0f} % of the picture covered, {:.0f} % repeated, contrast {:.0f})",
      rating.stars, rating.features, 100 * rating.coverage, 100 * rating.repeated, rating.contrast);
  for (std::size_t i = 0; i < rating.reasons.size(); ++i)
    line += (i ? "; " : ": ") + rating.reasons[i];
  return line;
}

int TargetRateCommand(const std::vector<std::filesystem::path>& pictures,
                      const std::filesystem::path& overlay) {
  for (const auto& file : pictures) {
    const cv::Mat picture = cv::imread(file.string(), cv::IMREAD_GRAYSCALE);
    // imread reports failure through an empty matrix.
    if (picture.empty()) return Fail("cannot read " + file.string() + " as a PNG or JPEG picture");
    const auto features = platform::TargetFeatures::Compute(picture);
    std::cout << file.string() << ": " << DescribeRating(platform::RateTarget(features)) << "\n";
    if (overlay.empty()) continue;
    // Starts afresh from `overlay` for each picture: marks.png with cat.jpg and dog.jpg gives
    // marks-cat.png and marks-dog.png.
    std::filesystem::path out = overlay;
    if (pictures.size() > 1)
      out.replace_filename(overlay.stem().string() + "-" + file.stem().string() + ".png");
    if (!cv::imwrite(out.string(), Overlay(features)))
      return Fail("cannot write the overlay " + out.string());
  }
  return exit_status::kOk;
}

}  // namespace app
