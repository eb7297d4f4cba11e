/*
 * Supplies pictures, surfaces and image targets for tracking tests, runs a tracker over a rendered
 * scene and scores what it reports. Pictures are RGB and carry names; MakeTargets hands both to
 * the library, and RunSequence later matches reports to pages by those names. Within a run, each
 * frame is rendered, submitted and polled in that order, and each per-frame list grows by one
 * entry, so one index addresses them all. DrawnError and CornerError then read the finished
 * observations.
 */
#include "support/tracking_sequences.h"

#include <chrono>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "backends/tracking/pose_from_corners.h"
#include "support/source_dir.h"
#include "tracking/ar_engine/ar_engine.h"

namespace platform {
namespace {

using testing_support::SourceDir;

}  // namespace

std::shared_ptr<const Image> ImageOf(const cv::Mat& rgb) {
  auto image = std::make_shared<Image>();
  image->width = rgb.cols;
  image->height = rgb.rows;
  image->rgba.resize(rgb.total() * 4);
  // `view` wraps the image's own buffer, so cvtColor writes straight into it. This works because
  // the buffer is already sized and the view has the size and type of the output; otherwise OpenCV
  // would allocate a new matrix and leave the image unfilled.
  cv::Mat view(rgb.rows, rgb.cols, CV_8UC4, image->rgba.data());
  cv::cvtColor(rgb, view, cv::COLOR_RGB2RGBA);
  return image;
}

cv::Mat SamplePicture(const std::string& relativePath) {
  const auto file = SourceDir() / "examples" / "sample-content" / "Images" / relativePath;
  cv::Mat bgr = cv::imread(file.string(), cv::IMREAD_COLOR);
  cv::Mat rgb;
  // imread returns an empty matrix for a file it can't read, and cvtColor throws on one. The
  // caller then gets an empty picture.
  if (!bgr.empty()) cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
  return rgb;
}

// Each name is the file name without folder and extension, such as "cover" or "left". The scene's
// pages need the same names for RunSequence to match them.
std::vector<std::pair<std::string, cv::Mat>> SampleTargetPictures() {
  std::vector<std::pair<std::string, cv::Mat>> out;
  for (const char* path :
       {"Targets/Magazine/cover.jpg", "Targets/Magazine/recipe.jpg", "Targets/Poster/left.jpg",
        "Targets/Poster/middle.jpg", "Targets/Poster/right.jpg"})
    out.emplace_back(std::filesystem::path(path).stem().string(), SamplePicture(path));
  return out;
}

std::vector<std::pair<std::string, cv::Mat>> SampleDistractorPictures() {
  std::vector<std::pair<std::string, cv::Mat>> out;
  for (const char* path : {"Modules/magazine.jpg", "Modules/poster.jpg", "News/welcome.jpg"})
    out.emplace_back(std::filesystem::path(path).stem().string(), SamplePicture(path));
  return out;
}

cv::Mat GeneratedPicture(unsigned seed, int width, int height) {
  // The generator's state depends on `seed` alone, and everything below draws from it in sequence.
  // Adding, removing or moving a draw therefore changes all that follows and gives every seed a
  // different page.
  cv::RNG rng(seed * 2654435761u + 1u);
  cv::Mat page(height, width, CV_8UC3,
               cv::Scalar(rng.uniform(150, 255), rng.uniform(150, 255), rng.uniform(150, 255)));
  const auto colour = [&] {
    return cv::Scalar(rng.uniform(0, 255), rng.uniform(0, 255), rng.uniform(0, 255));
  };
  // Blocks of colour as a layout, then shapes and lines of text over them.
  for (int i = 0; i < 8; ++i) {
    const cv::Point a(rng.uniform(0, width), rng.uniform(0, height));
    // Upper bounds of integer draws are exclusive: at 420 x 560 a block extends 30 to 209 pixels
    // across and 30 to 185 down, and OpenCV clips what passes the edge. Much smaller pages would
    // leave these ranges empty.
    cv::rectangle(page, a, a + cv::Point(rng.uniform(30, width / 2), rng.uniform(30, height / 3)),
                  colour(), cv::FILLED);
  }
  for (int i = 0; i < 50; ++i) {
    const cv::Point c(rng.uniform(0, width), rng.uniform(0, height));
    if (rng.uniform(0, 2))
      cv::circle(page, c, rng.uniform(4, 40), colour(), rng.uniform(0, 2) ? cv::FILLED : 3,
                 cv::LINE_AA);
    else {
      std::vector<cv::Point> tri{c, c + cv::Point(rng.uniform(-50, 50), rng.uniform(-50, 50)),
                                 c + cv::Point(rng.uniform(-50, 50), rng.uniform(-50, 50))};
      cv::fillConvexPoly(page, tri, colour(), cv::LINE_AA);
    }
  }
  static const char* kWords[] = {"ORVANTA", "page",   "recipe", "travel", "2026",
                                 "news",    "spring", "map",    "story",  "photo"};
  for (int line = 0; line < 14; ++line) {
    std::string text;
    // Two to four words per line. The 10 below is the length of kWords and must change with it.
    for (int w = rng.uniform(2, 5); w > 0; --w)
      text += std::string(kWords[rng.uniform(0, 10)]) + " ";
    cv::putText(page, text, {rng.uniform(0, width / 3), rng.uniform(20, height)},
                cv::FONT_HERSHEY_SIMPLEX, rng.uniform(0.5, 1.2), colour(), rng.uniform(1, 3),
                cv::LINE_AA);
  }
  return page;
}

cv::Mat WeakPicture(unsigned seed, int width, int height) {
  cv::RNG rng(seed * 40503u + 7u);
  cv::Mat page(height, width, CV_8UC3);
  const cv::Vec3d top(rng.uniform(90, 200), rng.uniform(120, 220), rng.uniform(160, 255));
  const cv::Vec3d bottom(rng.uniform(40, 140), rng.uniform(60, 160), rng.uniform(30, 120));
  // Blends row by row from `top` to `bottom`: at height 560, row 280 is half of each.
  for (int y = 0; y < height; ++y)
    page.row(y).setTo(cv::Scalar(top * (1.0 - double(y) / height) + bottom * (double(y) / height)));
  const auto colour = [&] {
    return cv::Scalar(rng.uniform(30, 230), rng.uniform(30, 230), rng.uniform(30, 230));
  };
  // Large soft shapes (clouds, hills, a face), blurred so they give few corners.
  for (int i = 0; i < 9; ++i)
    cv::ellipse(page, {rng.uniform(0, width), rng.uniform(0, height)},
                {rng.uniform(40, width / 2), rng.uniform(30, height / 4)}, rng.uniform(0, 180), 0,
                360, colour(), cv::FILLED, cv::LINE_AA);
  // The blur comes before the sharper details, which would otherwise be smeared away with the
  // shapes. With a size of {0, 0}, OpenCV derives the kernel from the sigma, here 9.
  cv::GaussianBlur(page, page, {0, 0}, 9);
  // A few sharper details in places, so the page can be recognised at all.
  for (int i = 0; i < 12; ++i) {
    const cv::Point c(rng.uniform(0, width), rng.uniform(0, height));
    cv::rectangle(page, c, c + cv::Point(rng.uniform(10, 50), rng.uniform(10, 50)), colour(),
                  rng.uniform(0, 2) ? cv::FILLED : 2, cv::LINE_AA);
  }
  cv::putText(page, "photo " + std::to_string(seed), {rng.uniform(10, width / 3), height - 30},
              cv::FONT_HERSHEY_SIMPLEX, 0.9, colour(), 2, cv::LINE_AA);
  // A much lighter blur over the whole page takes the hard edge off the details and the text but
  // keeps them recognisable.
  cv::GaussianBlur(page, page, {0, 0}, 1.2);
  return page;
}

const char* SurfaceName(Surface surface) {
  switch (surface) {
    case Surface::Grass:
      return "grass";
    case Surface::Gravel:
      return "gravel";
    case Surface::Carpet:
      return "carpet";
    case Surface::Tablecloth:
      return "tablecloth";
  }
  // Reached only for a value outside the enumerators. With no default case, compilers can warn
  // when a new surface is not handled above.
  return "?";
}

cv::Mat SurfacePicture(Surface surface, unsigned seed, int width, int height) {
  // Adding the surface's number gives each kind its own random sequence for the same seed.
  cv::RNG rng(seed * 69069u + static_cast<unsigned>(surface) + 1u);
  cv::Mat out(height, width, CV_8UC3);
  switch (surface) {
    case Surface::Grass: {
      out.setTo(cv::Scalar(40, 90, 30));
      // The count follows the area, so density stays the same at any size: 1280 x 960 gives 30720
      // blades.
      for (int i = 0; i < width * height / 40; ++i) {
        const cv::Point a(rng.uniform(0, width), rng.uniform(0, height));
        // Image y grows downwards, so the minus sign makes blades rise, by 8 to 21 pixels, leaning
        // up to 6 to either side.
        const cv::Point b = a + cv::Point(rng.uniform(-6, 7), -rng.uniform(8, 22));
        const int g = rng.uniform(60, 230);
        cv::line(out, a, b, cv::Scalar(g / 3, g, g / 5), rng.uniform(1, 3), cv::LINE_AA);
      }
      break;
    }
    case Surface::Gravel: {
      out.setTo(cv::Scalar(110, 100, 90));
      for (int i = 0; i < width * height / 60; ++i) {
        const int v = rng.uniform(40, 230);
        cv::ellipse(out, {rng.uniform(0, width), rng.uniform(0, height)},
                    {rng.uniform(3, 10), rng.uniform(2, 8)}, rng.uniform(0, 180), 0, 360,
                    cv::Scalar(v, v * 0.92, v * 0.8), cv::FILLED, cv::LINE_AA);
      }
      break;
    }
    case Surface::Carpet: {
      cv::Mat noise(height / 3, width / 3, CV_8UC3);
      cv::randu(noise, cv::Scalar(20, 10, 30), cv::Scalar(220, 120, 160));
      // Enlarging by about three with nearest-neighbour keeps each noise pixel a hard-edged block;
      // interpolation would smooth away the texture.
      cv::resize(noise, out, out.size(), 0, 0, cv::INTER_NEAREST);
      for (int y = 0; y < height; y += 24)
        cv::line(out, {0, y}, {width, y + rng.uniform(-3, 4)}, cv::Scalar(240, 200, 120), 2);
      break;
    }
    case Surface::Tablecloth: {
      out.setTo(cv::Scalar(235, 235, 225));
      const cv::Scalar red(200, 30, 40);
      for (int y = 0; y < height; y += 40)
        for (int x = 0; x < width; x += 40) {
          // x and y are multiples of 40, so the test picks alternate cells like a chessboard: (40,
          // 0) gives 1 and gets red in its left half, (40, 40) gives 2 and stays plain. The marks
          // come afterwards, or the red would cover the cross.
          if (((x + y) / 40) % 2) cv::rectangle(out, {x, y}, {x + 20, y + 40}, red, cv::FILLED);
          cv::circle(out, {x + 30, y + 10}, 5, cv::Scalar(30, 80, 200), cv::FILLED, cv::LINE_AA);
          cv::drawMarker(out, {x + 10, y + 30}, cv::Scalar(20, 120, 40), cv::MARKER_CROSS, 9, 2);
        }
      break;
    }
  }
  return out;
}

std::vector<std::shared_ptr<ImageTarget>> MakeTargets(
    const TrackingLibrary& library, const std::vector<std::pair<std::string, cv::Mat>>& pictures,
    double width) {
  std::vector<std::shared_ptr<ImageTarget>> targets;
  for (const auto& [name, picture] : pictures) {
    auto target = library.CreateImageTarget(
        {.image = ImageOf(picture), .name = name, .scale = static_cast<float>(width)});
    // A picture the library refuses is left out, so the result can be shorter than `pictures`;
    // match by name, not by index.
    if (target) targets.push_back(target.Value());
  }
  return targets;
}

SequenceRun RunSequence(const SyntheticRenderer& renderer, Tracker& tracker, double pacedFps) {
  SequenceRun run;
  const SyntheticScene& scene = renderer.scene();
  const auto start = std::chrono::steady_clock::now();
  // reportFrame is the frame of the newest report received, shownFrame the one taken as drawn, and
  // sinceShown counts the frames since a report last set shownFrame.
  long long reportFrame = -1, shownFrame = -1, sinceShown = 0;
  for (int f = 0; f < scene.frameCount; ++f) {
    RenderedFrame rendered = renderer.Render(f);
    // Waits for a time counted from the start, so small delays don't add up: at 30 fps, frame 60
    // is due 2 s in. If rendering overruns, the wait returns at once and the frame goes out late.
    if (pacedFps > 0)
      std::this_thread::sleep_until(start + std::chrono::duration<double>(f / pacedFps));
    auto frame = std::make_shared<CameraFrame>();
    // The index ties a report back to its frame: result->frameIndex is later compared with
    // shownFrame and used to look up the truth in run.frames.
    frame->index = f;
    frame->timestamp = f / scene.fps;
    frame->width = rendered.rgb.cols;
    frame->height = rendered.rgb.rows;
    frame->intrinsics = renderer.intrinsics();
    frame->rgb.assign(rendered.rgb.data, rendered.rgb.data + rendered.rgb.total() * 3);
    tracker.SubmitFrame(frame);
    const std::optional<TrackerResult> result = tracker.Poll();
    // Added even when there is no report, so found and lost stay aligned with the frame number.
    run.found.emplace_back();
    run.lost.emplace_back();
    std::vector<PageObservation> pages;
    for (const PageTruth& truth : rendered.truth) pages.push_back({.truth = truth});
    ++sinceShown;
    if (result) {
      reportFrame = result->frameIndex;
      // A report for frame 7 that arrives at frame 9 sets the drawn frame to 7, and it stays 7
      // while no newer report comes. A report older than the drawn frame never moves it back.
      if (reportFrame >= shownFrame) {
        shownFrame = reportFrame;
        sinceShown = 0;
      }
    }
    // Past the allowed lag the live frame is drawn. sinceShown is not reset here, so the picture
    // keeps following the camera until a report catches up with shownFrame. This also replaces the
    // initial -1, so the stored values can serve as indices.
    if (shownFrame < 0 || sinceShown > tracking::ArEngine::kMaxShownLag) shownFrame = f;
    run.reportFrames.push_back(reportFrame);
    run.shownFrames.push_back(shownFrame);
    if (result) {
      for (const auto& found : result->found) {
        run.found.back().push_back(found->name());
        bool matched = false;
        for (auto& page : pages)
          if (page.truth.name == found->name()) {
            page.foundNow = true;
            matched = page.truth.present;
          }
        if (!matched) ++run.falseFounds;
      }
      for (const auto& lost : result->lost) {
        run.lost.back().push_back(lost->name());
        for (auto& page : pages)
          if (page.truth.name == lost->name()) page.lostNow = true;
      }
      for (const TargetInstance& instance : result->instances) {
        // The unchecked cast requires a tracker that reports image targets only.
        const auto& target = static_cast<const ImageTarget&>(*instance.target);
        for (std::size_t p = 0; p < pages.size(); ++p) {
          if (pages[p].truth.name != target.name()) continue;
          pages[p].tracked = true;
          pages[p].corners =
              CornersFromPose(instance.pose, target.scale(), target.scale() * target.aspectRatio(),
                              renderer.intrinsics());
          // The limit is a quarter of the square root of the picture area, about 277 pixels at
          // 1280 x 960. The truth is that of the current frame, so the lag of a late report counts
          // towards the distance.
          if (pages[p].truth.present &&
              CornerError(pages[p]) > 0.25 * std::sqrt(scene.width * scene.height))
            ++run.misplacedFrames;
        }
      }
    } else if (!run.frames.empty()) {
      // No report: the state of the last report holds.
      for (std::size_t p = 0; p < pages.size(); ++p) {
        // Copies by position, which relies on the renderer listing the same pages in the same
        // order in each frame. foundNow and lostNow are not copied, as they belong to the frame of
        // the report.
        pages[p].tracked = run.frames.back()[p].tracked;
        pages[p].corners = run.frames.back()[p].corners;
      }
    }
    run.frames.push_back(std::move(pages));
  }
  return run;
}

// Takes the corners from `frame` but the truth from the frame drawn behind them. If frame 9 shows
// camera frame 7, its corners are held against the page's place in frame 7, so lag alone costs
// nothing.
double DrawnError(const SequenceRun& run, std::size_t frame, std::size_t page) {
  const auto shown = static_cast<std::size_t>(run.shownFrames[frame]);
  return CornerError(
      {.truth = run.frames[shown][page].truth, .corners = run.frames[frame][page].corners});
}

double CornerError(const PageObservation& observation) {
  // Without four corners on both sides, as for an untracked page, the result is a huge distance
  // that fails any sensible limit instead of passing as zero.
  if (observation.corners.size() != 4 || observation.truth.corners.size() != 4) return 1e9;
  double sum = 0;
  // Corners are paired by index, so both lists must start at the same corner and run the same way.
  // All four off by (3, 4) give 5; only one off gives 1.25.
  for (int i = 0; i < 4; ++i)
    sum += cv::norm(observation.corners[i] - observation.truth.corners[i]);
  return sum / 4;
}

}  // namespace platform
