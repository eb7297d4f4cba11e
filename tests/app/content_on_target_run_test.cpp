// Content onto a found target end to end: the built orvanta against the packed sample on a
// loopback server, the pages found by the scripted tracker. One data folder across runs, so that
// later runs see the bundle cache of the earlier ones. The screen is small and the runs play 30
// frames a second, so that frame time keeps up with wall time under the sanitizers.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "app/content_tools/content_paths.h"
#include "ar_run_script.h"
#include "content_tree_fixture.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// The AR camera's vertical field of view in the AR scene.
constexpr double kFieldOfView = 60;

// Where the scripted tracker puts a page: in the AR camera's frame, in page widths.
struct PagePose {
  engine::Vector3 position;
  engine::Vector3 euler;
};

// The screen point (pixels from the bottom-left, as scripts count) of a point of the page given
// in the page's own frame (+x right, +y up, +z into the page, one unit the page's width).
std::string ScreenPoint(const PagePose& pose, engine::Vector3 onPage) {
  const engine::Vector3 seen = engine::Quaternion::Euler(pose.euler) * onPage + pose.position;
  const double focal = kHeight / 2.0 / std::tan(kFieldOfView / 2 * std::numbers::pi / 180);
  const long x = std::lround(kWidth / 2.0 + focal * seen.x / seen.z);
  const long y = std::lround(kHeight / 2.0 + focal * seen.y / seen.z);
  return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

std::string Vector(const engine::Vector3& v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Seen from 3 s of frame time on (the AR scene is open after about one), turned a little, off the
// screen's centre.
const PagePose kCoverPose{{0.1f, -0.1f, 1.8f}, {0, 0, 6}};
const PagePose kRecipePose{{-0.15f, 0.1f, 1.9f}, {10, -20, 8}};

std::string Timeline(const std::string& target, const PagePose& pose) {
  return R"({"targets": {")" + target + R"(": [{"time": 3, "position": )" + Vector(pose.position) +
         R"(, "rotation": )" + Vector(pose.euler) + R"(}, {"time": 40, "lost": true}]}})";
}

// Points of the sample's templates (Templates/*.json) that show one plain colour: the Cover's
// amber panel below its video, the Recipe's brown frame left of its photo.
const engine::Vector3 kCoverPanel{0, -0.165f, -0.004f};
constexpr const char* kCoverPanelColour = "#FFB300";
const engine::Vector3 kRecipeFrame{-0.4125f, 0, -0.004f};
constexpr const char* kRecipeFrameColour = "#5D4037";

std::string Slot(const std::string& target) {
  return "magazine/" + target + "/content/ContentSlot(Clone)";
}

std::string CheckPixel(const PagePose& pose, const engine::Vector3& onPage, const char* colour,
                       bool matches) {
  return R"({"do": "check-pixel", "at": )" + ScreenPoint(pose, onPage) + R"(, "color": ")" +
         colour + R"(", "tolerance": 24, "matches": )" + (matches ? "true" : "false") + "}\n";
}

// Into the AR scene (past the no-internet splash when offline), then `steps`, then back to Main.
std::string ArScript(const std::string& steps, bool offline = false) {
  const std::string splash =
      offline
          ? R"({"do": "wait-log", "contains": "NoInternetSplash_OnCalledFromCode_[1] Triggered", "timeout": 30}
{"do": "wait", "seconds": 0.5}
{"do": "tap", "object": "Canvas/NoInternetSplash/ContinueButton"}
)"
          : "";
  return splash + IntoArAndBack(steps);
}

// Waits for the content, then checks that it, not the loader, shows on the page.
std::string Shown(const std::string& target, const PagePose& pose, const engine::Vector3& onPage,
                  const char* colour, const std::string& screenshot) {
  return R"({"do": "wait-log", "contains": "Done Animating", "timeout": 30}
{"do": "wait", "seconds": 0.5}
{"do": "check-active", "object": ")" +
         Slot(target) + R"(/Marker/LoadingText", "active": false}
{"do": "screenshot", "file": ")" +
         screenshot + "\"}\n" + CheckPixel(pose, onPage, colour, true);
}

// The cover's content, absent before the found, on the page after it.
std::string CoverShown(const std::string& screenshot) {
  return ArScript(
      R"({"do": "wait", "frames": 1, "time": 2.5}
)" + CheckPixel(kCoverPose, kCoverPanel, kCoverPanelColour, false) +
      Shown("Cover", kCoverPose, kCoverPanel, kCoverPanelColour, screenshot) +
      R"({"do": "check-enabled", "object": "magazine/Cover/content/Content(Clone)/Cube", "component": "MeshRenderer"}
)");
}

class ContentOnTargetRunTest : public testing_content::PackedSample {
 protected:
  void SetUp() override {
    PackedSample::SetUp();
    Serve(tree());
  }
  void Serve(const std::filesystem::path& root) {
    server.reset();
    server = std::make_unique<testing_support::TestWebServer>(root);
  }
  ProcessResult Run(const std::string& timeline, const std::string& script, bool offline = false) {
    EXPECT_TRUE(platform::WriteTextFile(folder / "timeline.json", timeline));
    EXPECT_TRUE(platform::WriteTextFile(folder / "script.jsonl", script));
    // Unpaced: nothing here keeps real time but the bundle downloads, which frames wait for.
    // With --debug: the scripts wait for the guide's lines.
    std::vector<std::string> args{"run",
                                  "--unpaced",
                                  "--debug",
                                  "--server",
                                  server->url(),
                                  "--data",
                                  (folder / "data").string(),
                                  "--fps",
                                  "30",
                                  "--size",
                                  std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                  "--tracker",
                                  "scripted:" + (folder / "timeline.json").string(),
                                  "--script",
                                  (folder / "script.jsonl").string()};
    if (offline) args.push_back("--offline");
    return RunOrvanta(args, std::chrono::seconds(120));
  }
  std::size_t BundleGets(const std::string& target) const {
    return server->RequestCount("/" + BundlePath(target), "GET");
  }
  std::size_t BundleRequests(const std::string& target) const {
    return server->RequestCount("/" + BundlePath(target));
  }
  static std::string BundlePath(const std::string& target) {
    return content_paths::BundlePath(content_paths::BundleKey("Magazine", target));
  }

  std::unique_ptr<testing_support::TestWebServer> server;
};

TEST_F(ContentOnTargetRunTest,
       TheFirstFoundShowsTheContentOnThePageTheNextRunReadsTheCacheAndAChangedBundleIsFetched) {
  const std::string cover = Timeline("Cover", kCoverPose);
  ProcessResult run = Run(cover, CoverShown((folder / "shown.png").string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleGets("Cover"), 1u);
  EXPECT_TRUE(platform::FileExists(folder / "shown.png"));

  server->ResetCounts();
  run = Run(cover, CoverShown((folder / "cached.png").string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleRequests("Cover"), 0u) << "neither a size request nor a download";

  // The Cover's template changed: a new version hash in the manifest.
  const std::filesystem::path changed = folder / "changed";
  std::filesystem::copy(testing_content::SampleAuthoringFolder(), changed,
                        std::filesystem::copy_options::recursive);
  std::string template_ = platform::ReadTextFile(changed / "Templates/cover.json").Value();
  const std::string cube = "[0.28, -0.42, -0.15]";
  ASSERT_NE(template_.find(cube), std::string::npos);
  template_.replace(template_.find(cube), cube.size(), "[0.3, -0.42, -0.15]");
  ASSERT_TRUE(platform::WriteTextFile(changed / "Templates/cover.json", template_));
  ASSERT_TRUE(PackContent(changed, folder / "tree2", validator).empty());
  Serve(folder / "tree2");
  run = Run(cover, CoverShown((folder / "changed.png").string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleGets("Cover"), 1u);
}

// The Recipe's bundle is too large to load unasked and the Recipe does not load automatically:
// online it shows its size and waits for the tap on the loader; offline, with its version
// cached, it shows nothing until the tap, then loads from the cache.
TEST_F(ContentOnTargetRunTest, TheLargeRecipeWaitsForTheTapOnlineAndOfflineReadsTheCache) {
  const std::string recipe = Timeline("Recipe", kRecipePose);
  const std::string text = Slot("Recipe") + "/Marker/LoadingText";
  const std::string waitThenTap = R"({"do": "wait", "frames": 1, "time": 5}
{"do": "check-log", "contains": "Done Animating", "present": false}
)" + CheckPixel(kRecipePose, kRecipeFrame, kRecipeFrameColour, false) +
                                  R"({"do": "tap", "object": ")" + Slot("Recipe") +
                                  R"(/LoadControl"}
)";
  const std::string sizeShown = R"js({"do": "wait", "frames": 1, "time": 4}
{"do": "check-text", "object": ")js" +
                                text +
                                R"js(", "equals": "Page content (0.4 MB)"}
)js";
  ProcessResult run =
      Run(recipe, ArScript(sizeShown + waitThenTap +
                           Shown("Recipe", kRecipePose, kRecipeFrame, kRecipeFrameColour,
                                 (folder / "online.png").string())));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleGets("Recipe"), 1u);

  server->ResetCounts();
  const std::string nothingShown = R"({"do": "wait", "frames": 1, "time": 4}
{"do": "check-active", "object": ")" +
                                   text + R"(", "active": false}
)";
  const bool offline = true;
  run = Run(recipe,
            ArScript(nothingShown + waitThenTap +
                         Shown("Recipe", kRecipePose, kRecipeFrame, kRecipeFrameColour,
                               (folder / "offline.png").string()),
                     offline),
            offline);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BundleRequests("Recipe"), 0u);
}

// The Recipe asks for its download: the download hint (priority 8), an accent pill drawn below
// the others, hides the found hint (priority 5), a dark one in the same place; the tap starts
// the download, which hides the download hint and brings the found hint back. The download is held
// halfway: the loading card (no test colour) shows its bar half filled and the sizes. A later run
// shows the content and no card.
TEST_F(ContentOnTargetRunTest, TheDownloadHintOutranksTheFoundHintAndTheCardShowsTheProgress) {
  const std::string recipe = Timeline("Recipe", kRecipePose);
  const std::string bundle = "/" + BundlePath("Recipe");
  const auto size = std::filesystem::file_size(tree() / BundlePath("Recipe"));
  const std::uint64_t held = size / 2;
  server->SetFault(bundle, testing_support::Fault::HoldAfter(held));
  const float progress = static_cast<float>(held) / static_cast<float>(size);
  const double megabytes = static_cast<double>(size) / 1000000.0;
  const std::string progressText =
      fmt::format("{} % \u00B7 {:.1f} of {:.1f} MB", static_cast<int>(progress * 100.f),
                  megabytes * progress, megabytes);
  // The hints' pill, left of its text; the card between its bar and its loading text; the bar's
  // two ends.
  const std::string hint = R"("at": [35, 63])";
  auto card = [&](const engine::Vector3& onPage, const char* colour) {
    return CheckPixel(kRecipePose, onPage, colour, true);
  };
  const engine::Vector3 cardSurface{-0.35f, -0.05f, 0}, barStart{-0.35f, 0.12f, 0},
      barEnd{0.35f, 0.12f, 0};
  const std::string steps = R"({"do": "wait", "frames": 1, "time": 4.5}
{"do": "check-pixel", )" + hint +
                            R"(, "color": "#FF8A3D"}
)" + card(cardSurface, "#1E232C") +
                            card(barStart, "#2A303B") + R"({"do": "tap", "object": ")" +
                            Slot("Recipe") + R"(/LoadControl"}
{"do": "wait-log", "contains": "download_scene_message: )" +
                            fmt::format("{:.1f}", progress * 100.0f) + R"(%", "timeout": 30}
{"do": "wait", "seconds": 0.5}
{"do": "check-pixel", )" + hint +
                            R"(, "color": "#1B2028"}
{"do": "check-text", "object": ")" +
                            Slot("Recipe") + R"(/Marker/Progress", "equals": ")" + progressText +
                            R"("}
)" + card(cardSurface, "#1E232C") +
                            card(barStart, "#FF8A3D") + card(barEnd, "#2A303B") +
                            CheckPixel(kRecipePose, cardSurface, "#FF00FF", false) + "";
  ProcessResult run = Run(recipe, ArScript(steps));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  server->Release(bundle);
  server->ClearFault(bundle);

  run = Run(recipe, ArScript(R"({"do": "wait", "frames": 1, "time": 4}
{"do": "tap", "object": ")" + Slot("Recipe") +
                             R"(/LoadControl"}
)" +
                             Shown("Recipe", kRecipePose, kRecipeFrame, kRecipeFrameColour,
                                   (folder / "shown.png").string()) +
                             R"({"do": "check-active", "object": ")" + Slot("Recipe") +
                             R"(/Marker", "active": false}
)"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(ContentOnTargetRunTest, AServerFailureShowsTheErrorTextAndALaterFoundRetries) {
  const std::string cover = Timeline("Cover", kCoverPose);
  const std::string text = Slot("Cover") + "/Marker/LoadingText";
  server->SetFault("/" + BundlePath("Cover"), testing_support::Fault::Status(500));
  ProcessResult run = Run(
      cover,
      ArScript(
          R"({"do": "wait-log", "contains": "Encountered an error while downloading SceneAssetBundle", "timeout": 30}
{"do": "wait", "frames": 2}
{"do": "check-active", "object": ")" +
          text + R"("}
{"do": "check-text", "object": ")" +
          text +
          R"(", "equals": "The content could not be downloaded: HTTP/1.1 500 Internal Server Error"}
)"));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  server->ClearFault("/" + BundlePath("Cover"));
  run = Run(cover, CoverShown((folder / "retried.png").string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace app
