#pragma once

#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backends/camera/synthetic_renderer.h"
#include "platform/tracking/tracker.h"
#include "platform/tracking/tracking_library.h"

namespace platform {

// Pictures for tracking tests and benchmarks: the sample content's target pictures, pictures
// generated here (magazine-like pages: blocks of colour, shapes, text), and the sample's other
// pictures, which are never targets.
cv::Mat SamplePicture(
    const std::string& relativePath);  // under examples/sample-content/Images, as RGB
std::vector<std::pair<std::string, cv::Mat>> SampleTargetPictures();
std::vector<std::pair<std::string, cv::Mat>> SampleDistractorPictures();
cv::Mat GeneratedPicture(unsigned seed, int width = 420, int height = 560);
// A photograph-like picture whose texture is weak: soft gradients and blurred shapes with a few
// sharper details, the kind of page whose features the surface under it outshines.
cv::Mat WeakPicture(unsigned seed, int width = 420, int height = 560);

// Busy surfaces a page may lie on, each with strong texture of its own kind.
enum class Surface { Grass, Gravel, Carpet, Tablecloth };
inline constexpr Surface kSurfaces[] = {Surface::Grass, Surface::Gravel, Surface::Carpet,
                                        Surface::Tablecloth};
const char* SurfaceName(Surface surface);
cv::Mat SurfacePicture(Surface surface, unsigned seed, int width = 1280, int height = 960);

// An RGBA copy of an RGB picture.
std::shared_ptr<const Image> ImageOf(const cv::Mat& rgb);

// Loads each picture into the library as an image target, `width` units wide.
std::vector<std::shared_ptr<ImageTarget>> MakeTargets(
    const TrackingLibrary& library, const std::vector<std::pair<std::string, cv::Mat>>& pictures,
    double width = 0.2);

// What a tracker reported about one page in one frame, beside the truth.
struct PageObservation {
  PageTruth truth;
  bool tracked = false;
  std::vector<cv::Point2f> corners;  // the reported pose's picture corners
  bool foundNow = false;
  bool lostNow = false;
};

struct SequenceRun {
  // [frame][page]
  std::vector<std::vector<PageObservation>> frames;
  // [frame]: the camera frame the newest report so far was computed on (-1 before the first), and
  // the camera frame drawn behind the content, chosen as the AR engine chooses it.
  std::vector<long long> reportFrames, shownFrames;
  // [frame]: the names the tracker reported found and lost
  std::vector<std::vector<std::string>> found, lost;
  // Found reports of a target whose page is not in view, and tracked frames far from the page.
  int falseFounds = 0;
  int misplacedFrames = 0;
};

// Renders every frame, hands it to the tracker, polls it and lines the reports up with the truth,
// by target name = page name. Unpaced, the tracker must work inline (it is polled right after each
// frame); paced, frame f is handed over f / `pacedFps` seconds after the first and polled at once,
// as the frame loop does at the camera's rate, so a tracker on its own threads reports late.
SequenceRun RunSequence(const SyntheticRenderer& renderer, Tracker& tracker, double pacedFps = 0);

// The distance between the content drawn in frame `f` (the newest report's corners) and the page
// in the picture drawn behind it.
double DrawnError(const SequenceRun& run, std::size_t frame, std::size_t page);

// Mean distance between reported and true corners, in pixels.
double CornerError(const PageObservation& observation);

}  // namespace platform
