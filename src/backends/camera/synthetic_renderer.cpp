/*
 * Draws the frames of a scene and works out where each page is in them. The constructor prepares
 * what the frames share: the background and a paper sheet for each flat page. A frame starts as a
 * copy of the background, then takes the pages in list order, the occluding hands, optical blur
 * and noise, in that order. The truth uses the same poses and camera but geometry alone, so hands,
 * blur and overlapping pages do not alter it.
 */
#include "backends/camera/synthetic_renderer.h"

#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

#include "backends/model/model_rasteriser.h"
#include "backends/tracking/pose_from_corners.h"

namespace platform {
namespace {

constexpr double kMargin = 0.08;  // paper around the picture, as a part of its width
const cv::Scalar kPaper(236, 236, 230);
constexpr double kNearPlane = 0.02;  // nearer to the camera, a page is not drawn
// Longer streaks would hide the page anyway, and the kernel grows with the square of the length.
constexpr double kLongestBlur = 256;

// An out-of-focus desk with things on it: edges and corners that are not any target.
cv::Mat Clutter(int width, int height, unsigned seed) {
  cv::Mat canvas(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y) {
    const double t = static_cast<double>(y) / height;
    canvas.row(y).setTo(cv::Scalar(120 + 40 * t, 100 + 30 * t, 80 + 20 * t));
  }
  // The same seed gives the same desk. Each draw advances the generator, so adding or moving one
  // changes the shapes after it.
  cv::RNG rng(seed * 7919u + 13u);
  // The largest shape is a quarter of the shorter side, 120 for 640x480; the floor of 8 keeps the
  // random ranges below from being empty in a tiny view.
  const int big = std::max(8, std::min(width, height) / 4);
  for (int i = 0; i < 70; ++i) {
    const cv::Scalar colour(rng.uniform(40, 220), rng.uniform(40, 220), rng.uniform(40, 220));
    const cv::Point a(rng.uniform(0, width), rng.uniform(0, height));
    switch (rng.uniform(0, 3)) {
      case 0:
        cv::circle(canvas, a, rng.uniform(4, big), colour, rng.uniform(0, 2) ? cv::FILLED : 2,
                   cv::LINE_AA);
        break;
      case 1:
        cv::rectangle(canvas, a, a + cv::Point(rng.uniform(6, big), rng.uniform(6, big)), colour,
                      cv::FILLED);
        break;
      default:
        cv::line(canvas, a, {rng.uniform(0, width), rng.uniform(0, height)}, colour,
                 rng.uniform(1, 6), cv::LINE_AA);
    }
  }
  cv::GaussianBlur(canvas, canvas, cv::Size(), 1.5);
  return canvas;
}

// The margin comes from the width on all four sides: a 1000x600 picture gets 80 pixels and becomes
// 1160x760. DrawPage() enlarges the page's size by the same rule, and the two must agree or the
// picture is drawn at the wrong scale.
cv::Mat Sheet(const cv::Mat& picture) {
  const int margin = static_cast<int>(std::lround(picture.cols * kMargin));
  cv::Mat sheet(picture.rows + 2 * margin, picture.cols + 2 * margin, CV_8UC3, kPaper);
  picture.copyTo(sheet(cv::Rect(margin, margin, picture.cols, picture.rows)));
  return sheet;
}

// Depth is the third row of the pose applied to a corner. It varies linearly over a flat page, so
// if the four corners are far enough away, the whole page is. A page 0.2 wide, turned edge-on at
// distance 0.1, has a corner at depth 0 and fails.
bool InFront(const Pose& pose, double width, double height) {
  for (int sx : {-1, 1})
    for (int sy : {-1, 1})
      if (pose(2, 0) * sx * width / 2 + pose(2, 1) * sy * height / 2 + pose(2, 3) < kNearPlane)
        return false;
  return true;
}

// The corners of an object's bounding box in the camera's frame.
std::vector<cv::Vec3f> BoxInCamera(const TexturedModel& model, float scale, const Pose& pose) {
  std::vector<cv::Vec3f> out;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the lower or upper bound per axis: i = 5 takes the upper x, lower y and
    // upper z.
    const cv::Vec3f c((i & 1 ? model.boundsMax : model.boundsMin)[0] * scale,
                      (i & 2 ? model.boundsMax : model.boundsMin)[1] * scale,
                      (i & 4 ? model.boundsMax : model.boundsMin)[2] * scale);
    cv::Vec3f p;
    for (int r = 0; r < 3; ++r)
      p[r] = pose(r, 0) * c[0] + pose(r, 1) * c[1] + pose(r, 2) * c[2] + pose(r, 3);
    out.push_back(p);
  }
  return out;
}

// Has to hold before ObjectOutline() is used, which divides by these depths. For an object, the
// page's width serves as the scale of the model.
bool ObjectInFront(const SyntheticPage& page, const Pose& pose) {
  const auto box = BoxInCamera(*page.model, static_cast<float>(page.width), pose);
  return std::all_of(box.begin(), box.end(), [](const cv::Vec3f& p) { return p[2] >= 0.02f; });
}

// The outline of an object in the view: the hull of its bounding box's corners.
std::vector<cv::Point2f> ObjectOutline(const SyntheticPage& page, const Pose& pose,
                                       const CameraIntrinsics& camera) {
  // The camera's y axis points up while picture rows count down, hence the minus in the row's
  // formula.
  std::vector<cv::Point2f> projected, hull;
  for (const cv::Vec3f& p : BoxInCamera(*page.model, static_cast<float>(page.width), pose))
    projected.emplace_back(static_cast<float>(camera.cx + camera.fx * p[0] / p[2]),
                           static_cast<float>(camera.cy - camera.fy * p[1] / p[2]));
  cv::convexHull(projected, hull);
  return hull;
}

// Gives the area in pixels of the part of the outline inside the frame. The intersection needs
// convex input, so the hull is taken first; the last argument makes an outline wholly inside the
// frame, or wholly around it, count too.
double Overlap(const std::vector<cv::Point2f>& quad, const cv::Size& frame) {
  const std::vector<cv::Point2f> view{
      {0, 0},
      {static_cast<float>(frame.width), 0},
      {static_cast<float>(frame.width), static_cast<float>(frame.height)},
      {0, static_cast<float>(frame.height)}};
  std::vector<cv::Point2f> inside;
  std::vector<cv::Point2f> convex;
  cv::convexHull(quad, convex);
  return std::abs(cv::intersectConvexConvex(convex, view, inside, true));
}

cv::Mat LineKernel(const cv::Point2d& motion) {
  const int length = static_cast<int>(std::ceil(cv::norm(motion)));
  // Setting the lowest bit makes the size odd, so the kernel has a middle pixel: 6 becomes 7 and 7
  // stays.
  const int size = length | 1;
  cv::Mat kernel(size, size, CV_32F, cv::Scalar(0));
  const cv::Point2d centre(size / 2.0, size / 2.0);
  const cv::Point2d half = motion * 0.5;
  cv::line(kernel, cv::Point(centre - half), cv::Point(centre + half), cv::Scalar(1), 1,
           cv::LINE_AA);
  // The weights are scaled to add up to one, so the blur keeps the brightness.
  return kernel / std::max(1e-6, cv::sum(kernel)[0]);
}

}  // namespace

// The field of view is read from scene_, not from the parameter already moved from, so scene_ must
// be declared before intrinsics_.
SyntheticRenderer::SyntheticRenderer(SyntheticScene scene)
    : scene_(std::move(scene)),
      intrinsics_(
          CameraIntrinsics::FromFieldOfView(scene_.width, scene_.height, scene_.verticalFov)) {
  if (scene_.background.empty())
    background_ = Clutter(scene_.width, scene_.height, scene_.seed);
  else
    cv::resize(scene_.background, background_, cv::Size(scene_.width, scene_.height), 0, 0,
               cv::INTER_AREA);
  // An object gets an empty entry, so that sheets_ and the scene's pages share one index.
  for (const SyntheticPage& page : scene_.pages)
    sheets_.push_back(page.model ? cv::Mat() : Sheet(page.picture));
}

// Returns one entry per page in scene order; a page that is absent or too near keeps its entry,
// with no corners worked out.
std::vector<PageTruth> SyntheticRenderer::Truth(int frame) const {
  std::vector<PageTruth> truth;
  const cv::Size size(scene_.width, scene_.height);
  for (const SyntheticPage& page : scene_.pages) {
    PageTruth t{.name = page.name};
    if (page.PresentAt(frame)) {
      t.pose = page.PoseAt(frame);
      const bool inFront =
          page.model ? ObjectInFront(page, t.pose) : InFront(t.pose, page.width, page.Height());
      if (inFront) {
        t.corners = page.model ? ObjectOutline(page, t.pose, intrinsics_)
                               : CornersFromPose(t.pose, page.width, page.Height(), intrinsics_);
        const double area = std::abs(cv::contourArea(t.corners));
        const double overlap = Overlap(t.corners, size);
        // Two different shares: with 30000 of a page's 40000 pixels inside a 640x480 view,
        // viewCoverage is about 0.098 and inView is 0.75.
        t.viewCoverage = overlap / size.area();
        t.inView = area > 0 ? overlap / area : 0;
        t.present = overlap > 0;
      }
    }
    truth.push_back(std::move(t));
  }
  return truth;
}

void SyntheticRenderer::DrawPage(cv::Mat& canvas, const SyntheticPage& page, const cv::Mat& sheet,
                                 int frame) const {
  const Pose pose = page.PoseAt(frame);
  cv::Mat layer, alpha;
  cv::Rect roi;
  if (page.model) {
    if (!ObjectInFront(page, pose)) return;
    roi = cv::boundingRect(ObjectOutline(page, pose, intrinsics_));
    // The border leaves room for soft and smeared edges. The box is then cut to the canvas,
    // because taking a region outside the canvas would throw.
    roi.x -= 8;
    roi.y -= 8;
    roi.width += 16;
    roi.height += 16;
    roi &= cv::Rect(0, 0, canvas.cols, canvas.rows);
    if (roi.area() == 0) return;
    // Drawn on a camera whose centre is moved so that the drawing covers the outline only.
    CameraIntrinsics camera = intrinsics_;
    // With the box starting at x = 200, a centre at 320 moves to 120.
    camera.cx -= roi.x;
    camera.cy -= roi.y;
    const ModelView view =
        RasteriseModel(*page.model, static_cast<float>(page.width), pose, camera, roi.size());
    layer = view.rgb;
    alpha = view.mask;
  } else {
    // The paper's size in the page's own units: a page 0.2 by 0.3 gets a sheet of 0.232 by 0.332.
    const double sheetWidth = page.width * (1 + 2 * kMargin);
    const double sheetHeight = page.Height() + 2 * page.width * kMargin;
    if (!InFront(pose, sheetWidth, sheetHeight)) return;
    const auto corners = CornersFromPose(pose, sheetWidth, sheetHeight, intrinsics_);
    const float w = static_cast<float>(sheet.cols), h = static_cast<float>(sheet.rows);
    // The sheet's corners are listed from the top left round by the top right, and must match the
    // order CornersFromPose() returns; otherwise the page would come out turned or mirrored.
    const cv::Mat homography = cv::getPerspectiveTransform(
        std::vector<cv::Point2f>{{0, 0}, {w, 0}, {w, h}, {0, h}}, corners);
    roi = cv::boundingRect(corners);
    roi.x -= 8;
    roi.y -= 8;
    roi.width += 16;
    roi.height += 16;
    roi &= cv::Rect(0, 0, canvas.cols, canvas.rows);
    if (roi.area() == 0) return;
    // The shift is applied after the homography: with a box at (200, 140), canvas point (210, 150)
    // lands on (10, 10) of the layer.
    const cv::Mat toRoi =
        (cv::Mat_<double>(3, 3) << 1, 0, -roi.x, 0, 1, -roi.y, 0, 0, 1) * homography;
    cv::warpPerspective(sheet, layer, toRoi, roi.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    // A white sheet warped the same way gives the coverage: 255 inside, 0 outside and values
    // between along the edges.
    cv::warpPerspective(cv::Mat(sheet.size(), CV_8U, cv::Scalar(255)), alpha, toRoi, roi.size(),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT);
  }

  // Motion blur: the page's image motion over the exposure.
  if (scene_.motionBlur > 0) {
    // Where the page's centre is seen at a time of the exposure; a page then at or behind the
    // camera's plane is seen nowhere, so that moment adds no motion.
    const auto centreAt = [&](double f) {
      Pose p = page.PresentAt(f) ? page.PoseAt(f) : pose;
      if (p(2, 3) < kNearPlane) p = pose;
      return cv::Point2d(intrinsics_.fx * p(0, 3) / p(2, 3), -intrinsics_.fy * p(1, 3) / p(2, 3));
    };
    // The exposure is centred on the frame: a motionBlur of 0.5 at frame 10 spans 9.75 to 10.25.
    cv::Point2d motion =
        centreAt(frame + scene_.motionBlur / 2) - centreAt(frame - scene_.motionBlur / 2);
    if (cv::norm(motion) > kLongestBlur) motion *= kLongestBlur / cv::norm(motion);
    if (cv::norm(motion) > 1.0) {
      const cv::Mat kernel = LineKernel(motion);
      // Colour and coverage take the same kernel, so the page's edges fade along the motion
      // together with its picture.
      cv::filter2D(layer, layer, -1, kernel);
      cv::filter2D(alpha, alpha, -1, kernel);
    }
  }

  // Light: the whole view brightens and dims slowly, and a shade moves across the page.
  const double t = frame / scene_.fps;
  // One cycle lasts six seconds: with lighting at 0.5 the gain swings between 0.7 and 1.3.
  const double gain = 1.0 + scene_.lighting * 0.6 * std::sin(2 * std::numbers::pi * t / 6.0);
  // The width shifts the angle, so pages of different widths are not shaded alike.
  const double angle = t * 0.7 + page.width * 10;
  const double diagonal = std::hypot(roi.width, roi.height);
  // The shade is a part depending on x plus a part depending on y, so the sine and cosine products
  // are computed for one row and one column and then repeated over the box.
  cv::Mat alongX(1, roi.width, CV_32F), alongY(roi.height, 1, CV_32F);
  for (int x = 0; x < roi.width; ++x)
    alongX.at<float>(x) = static_cast<float>((x - roi.width / 2.0) * std::cos(angle) / diagonal);
  for (int y = 0; y < roi.height; ++y)
    alongY.at<float>(y) = static_cast<float>((y - roi.height / 2.0) * std::sin(angle) / diagonal);
  cv::Mat shade = cv::repeat(alongX, roi.height, 1) + cv::repeat(alongY, 1, roi.width);
  // Gives gain * (1 + lighting * shade). Dividing by the diagonal kept the shade within half a
  // unit either way, so lighting 0.4 at gain 1 ranges from 0.8 to 1.2, and lighting 0 leaves the
  // page unchanged.
  shade.convertTo(shade, CV_32F, gain * scene_.lighting, gain);
  cv::Mat layerF, alphaF, target;
  layer.convertTo(layerF, CV_32FC3);
  alpha.convertTo(alphaF, CV_32F, 1.0 / 255);
  cv::Mat shade3, alpha3;
  cv::merge(std::vector<cv::Mat>{shade, shade, shade}, shade3);
  cv::merge(std::vector<cv::Mat>{alphaF, alphaF, alphaF}, alpha3);
  layerF = layerF.mul(shade3);
  canvas(roi).convertTo(target, CV_32FC3);
  // Blends by coverage: at 0.25, a page value of 100 over a background of 200 gives 175.
  target = target.mul(cv::Scalar::all(1.0) - alpha3) + layerF.mul(alpha3);
  // The region already has this size and type, so the result is written into the canvas itself,
  // with values beyond 0 to 255 clipped.
  target.convertTo(canvas(roi), CV_8UC3);
}

void SyntheticRenderer::DrawOcclusion(cv::Mat& canvas, const SyntheticPage& page, int pageIndex,
                                      int frame) const {
  if (page.occlusion <= 0 || !page.PresentAt(frame)) return;
  const Pose pose = page.PoseAt(frame);
  std::vector<cv::Point2f> corners;
  if (page.model) {
    if (!ObjectInFront(page, pose)) return;
    // The hand slides over the object's outline as over a page's.
    cv::Point2f box[4];
    cv::minAreaRect(ObjectOutline(page, pose, intrinsics_)).points(box);
    corners.assign(box, box + 4);
  } else {
    if (!InFront(pose, page.width, page.Height())) return;
    corners = CornersFromPose(pose, page.width, page.Height(), intrinsics_);
  }
  const double area = std::abs(cv::contourArea(corners));
  // A hand that slides over the picture and back, entering from its lower edge.
  const double s = 0.5 + 0.4 * std::sin(frame * 0.05 + pageIndex);
  // The place along the edges swings between 0.1 and 0.9 of their length, and pageIndex shifts the
  // swing so that the hands do not move in step. The centre sits a quarter of the way from the
  // lower edge to the upper.
  const cv::Point2f lower = corners[3] + (corners[2] - corners[3]) * static_cast<float>(s);
  const cv::Point2f upper = corners[0] + (corners[1] - corners[0]) * static_cast<float>(s);
  const cv::Point2f centre = lower + (upper - lower) * 0.25f;
  // The circle with the wanted share of the area: 0.2 of 10000 pixels gives a radius of about 25.
  // The half axes of 1.25 and 0.8 times the radius multiply to its square, so the ellipse keeps
  // that area before rounding.
  const double radius = std::sqrt(page.occlusion * area / std::numbers::pi);
  const double angle = std::atan2(upper.y - lower.y, upper.x - lower.x) * 180 / std::numbers::pi;
  cv::ellipse(canvas, cv::Point(centre),
              cv::Size(static_cast<int>(radius * 1.25), static_cast<int>(radius * 0.8)), angle, 0,
              360, cv::Scalar(196, 150, 122), cv::FILLED, cv::LINE_AA);
  // The lighter ellipse lies inside the first one and covers nothing more of the page.
  cv::ellipse(canvas, cv::Point(centre),
              cv::Size(static_cast<int>(radius * 0.9), static_cast<int>(radius * 0.5)), angle, 0,
              360, cv::Scalar(210, 166, 138), cv::FILLED, cv::LINE_AA);
}

RenderedFrame SyntheticRenderer::Render(int frame) const {
  // The background is cloned because drawing changes the picture and later frames need it
  // untouched.
  RenderedFrame out{.rgb = background_.clone(), .truth = Truth(frame)};
  for (std::size_t i = 0; i < scene_.pages.size(); ++i)
    if (scene_.pages[i].PresentAt(frame)) DrawPage(out.rgb, scene_.pages[i], sheets_[i], frame);
  // A separate pass after the pages, so that no page is drawn over a hand.
  for (std::size_t i = 0; i < scene_.pages.size(); ++i)
    DrawOcclusion(out.rgb, scene_.pages[i], static_cast<int>(i), frame);
  // Blurring comes before the noise, which it would otherwise smooth away.
  if (scene_.opticalBlur > 0) cv::GaussianBlur(out.rgb, out.rgb, cv::Size(), scene_.opticalBlur);
  if (scene_.noise > 0) {
    // Signed 16-bit values hold negative noise and sums above 255; clipping happens once, in the
    // last conversion, where 250 + 10 becomes 255.
    cv::Mat noise(out.rgb.size(), CV_16SC3);
    // Seeded by scene and frame, so a frame's noise does not depend on which frames were drawn
    // before it.
    cv::RNG rng(scene_.seed * 100003u + static_cast<unsigned>(frame));
    rng.fill(noise, cv::RNG::NORMAL, 0, scene_.noise);
    cv::Mat sum;
    out.rgb.convertTo(sum, CV_16SC3);
    sum += noise;
    sum.convertTo(out.rgb, CV_8UC3);
  }
  return out;
}

}  // namespace platform
