// The home screen end to end: the built orvanta from the start-up into Main over the packed
// sample, driven and checked by run scripts: the gallery's cards in two languages, the side
// panel, the news once per version, links reaching the system's URL handler (a stand-in on the
// PATH that writes down what it is given), the play button opening AR on its module only and the
// turn to landscape and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;
using namespace testing_content;

// Ends in a space on purpose: a module's name is appended to it, giving for instance
// "ModuleCard(Clone) Magazine", and the path within the card follows.
constexpr const char* kCard = "Canvas/Gallery/ModuleCard(Clone) ";

// A file that cannot be read counts as empty, so if no link was ever opened the comparison fails
// and shows the missing lines.
std::string ReadAll(const std::filesystem::path& file) {
  auto text = platform::ReadTextFile(file);
  return text ? text.Value() : std::string();
}

// Runs within one test share the server and the data folder, so a later run starts from what an
// earlier one stored. The tests about the news and the unreachable server are built on that.
class HomeScreenRunTest : public PackedSample {
 protected:
  // The base class goes first, because tree() and `folder` are used from here on.
  void SetUp() override {
    PackedSample::SetUp();
    server = std::make_unique<testing_support::TestWebServer>(tree());
    const std::filesystem::path bin = folder / "bin";
    ASSERT_TRUE(platform::CreateFolder(bin));
    // The stand-in of the system's URL handler.
    ASSERT_TRUE(platform::WriteTextFile(
        bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened().string() + "'\n"));
    // The program is looked up through PATH and run as a command, which needs the execute
    // permission that a freshly written text file lacks.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    savedPath = path ? path : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

  ProcessResult Run(const std::string& script, const std::string& size = "720x1280") {
    return RunFrom(server->url(), script, size);
  }
  // Takes the address apart from the fixture's server, so that a test can point a second run at a
  // dead one while keeping the same data folder. The script file is overwritten by each run.
  ProcessResult RunFrom(const std::string& serverUrl, const std::string& script,
                        const std::string& size = "720x1280") {
    EXPECT_TRUE(platform::WriteTextFile(folder / "script.jsonl", script));
    return RunOrvanta({"run", "--server", serverUrl, "--data", (folder / "data").string(), "--fps",
                       "30", "--size", size, "--script", (folder / "script.jsonl").string()});
  }
  std::filesystem::path opened() const { return folder / "opened.txt"; }

  std::unique_ptr<testing_support::TestWebServer> server;
  std::string savedPath;
};

TEST_F(HomeScreenRunTest, TheGalleryShowsACardPerModuleInTheChosenLanguage) {
  const std::string card = kCard;
  // The drawer's place is its middle: at x = 260 its 520 pixels span 0 to 520, and at -460 they
  // span -720 to -200, wholly off the screen. The tap at x = 650 therefore lands beside the open
  // drawer. The waits of 0.6 seconds let the slide finish before the place is checked. The news is
  // closed first, as it opens over the gallery on a first start.
  const ProcessResult run = Run(
      R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 3}
{"do": "tap", "object": "NewsPanel/Card/Close"}
{"do": "check-text", "object": ")" +
      card + R"(Magazine/Content/Title", "equals": "Magazine"}
{"do": "check-text", "object": ")" +
      card + R"(Poster/Content/Title", "equals": "Poster"}
{"do": "check-text", "object": ")" +
      card + R"(Magazine/Content/Play/Caption", "equals": "Play"}
{"do": "check-text", "object": ")" +
      card + R"(Poster/Content/Website/Caption", "equals": "Website"}
{"do": "check-text", "object": ")" +
      card +
      R"(Poster/Content/Description", "equals": "A poster in three panels, tracked as one target made of three pictures."}
// The side panel slides in from the left edge: its drawer (520 pixels wide) is on screen.
{"do": "check-place", "object": "Canvas/SidePanel/Drawer", "at": [-460, 640]}
{"do": "tap", "object": "Canvas/Header/MenuButton"}
{"do": "wait", "seconds": 0.6}
{"do": "check-place", "object": "Canvas/SidePanel/Drawer", "at": [260, 640]}
{"do": "check-text", "object": "Canvas/SidePanel/Drawer/Version", "equals": "Version 1.0"}
{"do": "tap", "object": "Canvas/SidePanel/Drawer/Languages/GermanButton"}
{"do": "wait", "seconds": 0.5}
{"do": "check-text", "object": ")" +
      card + R"(Magazine/Content/Play/Caption", "equals": "Spielen"}
{"do": "check-text", "object": ")" +
      card + R"(Magazine/Content/Website/Caption", "equals": "Webseite"}
// A module's own title is literal text: it stays as it is.
{"do": "check-text", "object": ")" +
      card + R"(Magazine/Content/Title", "equals": "Magazine"}
// The dimmed rest of the screen folds the panel away.
{"do": "tap", "at": [650, 640]}
{"do": "wait", "seconds": 0.6}
{"do": "check-place", "object": "Canvas/SidePanel/Drawer", "at": [-460, 640]}
)");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST_F(HomeScreenRunTest, AServerThatCannotBeReachedIsToldOnTheHomeScreen) {
  // This first run does two jobs: it shows that the notice stays hidden while the server answers,
  // and it fills the data folder that the second run has to live on.
  ProcessResult run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 2}
{"do": "check-active", "object": "Canvas/ServerNotice", "active": false}
)");
  // Stops here on failure, since without stored content the second run would fail for a reason of
  // its own.
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Nothing listens on the discard port; the stored content of the first run is shown.
  run = RunFrom("http://127.0.0.1:9", R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 2}
{"do": "tap", "object": "NewsPanel/Card/Close"}
{"do": "check-active", "object": "Canvas/ServerNotice"}
{"do": "check-text", "object": "Canvas/ServerNotice/Message", "equals": "The content server cannot be reached. The content stored on this device is shown. Tap to close."}
{"do": "check-active", "object": "Canvas/Gallery/ModuleCard(Clone) Magazine"}
{"do": "tap", "object": "Canvas/Header/MenuButton"}
{"do": "wait", "seconds": 0.6}
{"do": "tap", "object": "Canvas/SidePanel/Drawer/Languages/GermanButton"}
{"do": "wait", "seconds": 0.5}
{"do": "check-text", "object": "Canvas/ServerNotice/Message", "equals": "Der Inhalte-Server ist nicht erreichbar. Gezeigt werden die auf diesem Gerät gespeicherten Inhalte. Zum Schließen tippen."}
{"do": "tap", "at": [650, 640]}
{"do": "wait", "seconds": 0.6}
{"do": "tap", "object": "Canvas/ServerNotice"}
{"do": "wait", "frames": 2}
{"do": "check-active", "object": "Canvas/ServerNotice", "active": false}
)");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The message is also expected in the output, with the address that the notice on the screen
  // leaves out. Both streams are searched, so it does not matter which one carries it.
  EXPECT_NE((run.out + run.err).find("The content server at http://127.0.0.1:9 cannot be reached"),
            std::string::npos)
      << run.out << run.err;
}

TEST_F(HomeScreenRunTest, TheNewsShowsOncePerVersion) {
  // Used for the first start and again after the version has changed. It ends by closing the news,
  // which is the state the run in between starts from.
  const std::string shown = R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "seconds": 0.5}
{"do": "check-enabled", "object": "NewsPanel", "component": "Canvas"}
{"do": "check-text", "object": "NewsPanel/Card/Title", "equals": "Welcome"}
// Mirrored in the side panel.
{"do": "check-text", "object": "Canvas/SidePanel/Drawer/News/Title", "equals": "Welcome"}
{"do": "tap", "object": "NewsPanel/Card/Close"}
{"do": "wait", "frames": 2}
{"do": "check-enabled", "object": "NewsPanel", "component": "Canvas", "enabled": false}
)";
  ProcessResult run = Run(shown);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Same data folder and same version 1 as before: the panel's canvas has to be off from the
  // start, with no tap to close it.
  run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "seconds": 0.5}
{"do": "check-enabled", "object": "NewsPanel", "component": "Canvas", "enabled": false}
)");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Changes the file in the tree the server was given, so the next run is offered version 2. The
  // title stays "Welcome", which lets the same script check it; only the version and the message
  // differ.
  ASSERT_TRUE(platform::WriteTextFile(
      tree() / "News/news.json",
      R"({"version": 2, "title": "Welcome", "imagePath": "Images/News/welcome.jpg", "message": "New pages."})"));
  run = Run(shown);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST_F(HomeScreenRunTest, LinksReachTheSystemsHandlerAndPlayOpensArOnThatModuleOnly) {
  const std::string card = kCard;
  // The taps on the links come before the play button because both are on the home screen. The
  // panel is folded away again before Play is tapped, so that the card is no longer covered. Going
  // back and opening AR through the scan button then shows that the choice of one module does not
  // stick.
  const ProcessResult run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 3}
{"do": "tap", "object": "NewsPanel/Card/Close"}
{"do": "tap", "object": ")" + card +
                                R"(Magazine/Content/Website"}
{"do": "tap", "object": "Canvas/Header/MenuButton"}
{"do": "wait", "seconds": 0.6}
// On the panel's link, "orvanta.app".
{"do": "tap", "at": [90, 590]}
{"do": "tap", "at": [650, 640]}
{"do": "wait", "seconds": 0.6}
{"do": "tap", "object": ")" + card +
                                R"(Poster/Content/Play"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
// Only that module's pages are looked for.
{"do": "check-active", "object": "poster"}
{"do": "check-active", "object": "magazine", "active": false}
// The scan button opens every module again.
{"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
{"do": "check-active", "object": "poster"}
{"do": "check-active", "object": "magazine"}
)");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The whole file is compared, so this checks the order of the two links and also that neither
  // Play nor the scan button opened one.
  EXPECT_EQ(ReadAll(opened()), "https://example.com/magazine\nhttps://orvanta.app\n");
}

TEST_F(HomeScreenRunTest, TurningToLandscapeReanchorsTheScanButtonAndBack) {
  // The button keeps 80 pixels from a short edge of the screen. On 720x1280 it is at (360, 80), in
  // the middle of the bottom. Turned left the screen is 1280x720 and the button sits at 1280 - 80
  // = 1200, half way up at 360; turned right it is at 80 from the left edge. The half second after
  // each turn gives the layout time to settle.
  const ProcessResult run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 3}
{"do": "check-place", "object": "Canvas/Layout/OpenAR", "at": [360, 80]}
{"do": "rotate", "orientation": "landscapeLeft"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "Canvas/Layout/OpenAR", "at": [1200, 360]}
{"do": "rotate", "orientation": "landscapeRight"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "Canvas/Layout/OpenAR", "at": [80, 360]}
{"do": "rotate", "orientation": "portrait"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "Canvas/Layout/OpenAR", "at": [360, 80]}
// Face up changes nothing.
{"do": "rotate", "orientation": "faceUp"}
{"do": "wait", "seconds": 0.5}
{"do": "check-place", "object": "Canvas/Layout/OpenAR", "at": [360, 80]}
)");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

// Started wide, the cards lie side by side and keep their title and buttons below the picture (a
// card sized from its narrow landscape width would show the picture only).
TEST_F(HomeScreenRunTest, AWideScreenStartsInLandscape) {
  // No rotate step is sent: the size 1280x720 alone must put the button where a turn to
  // landscapeLeft would. The news is closed before the pixel is read, so that the card and not the
  // panel is measured there.
  const ProcessResult run = Run(R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 3}
{"do": "check-place", "object": "Canvas/Layout/OpenAR", "at": [1200, 360]}
{"do": "wait", "seconds": 3}
{"do": "tap", "object": "NewsPanel/Card/Close"}
{"do": "wait", "seconds": 1}
{"do": "check-pixel", "at": [283, 327], "color": "#FF8A3D", "tolerance": 24}
)",
                                "1280x720");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

}  // namespace
}  // namespace app
