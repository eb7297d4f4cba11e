// `orvanta run` as a user runs it: the built binary against the packed sample on a loopback
// test server, each case with its own persistent storage folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ar_run_script.h"
#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;
using testing_support::Fault;

// Each test starts the built orvanta as a child process and judges it from outside: by its exit
// code, its terminal output, its JSON log, the files it stored and the requests the test server
// counted. The fixture's `Run` waits for the child to end and then loads the log into `messages`,
// which `Logged` searches, so faults, delays and replaced documents must be in place before `Run`.
// Storage folder and server last for the whole test: a second run finds what the first one stored,
// and request counts add up until they are reset. The suites after the fixture's tests check the
// command line, and a run that serves the sample itself.
constexpr const char* kManifest = "/Android/AssetBundles/AssetBundles";
const std::vector<std::string> kMagazinePictures = {"Images/Targets/Magazine/cover.jpg",
                                                    "Images/Targets/Magazine/back.jpg",
                                                    "Images/Targets/Magazine/recipe.jpg"};

// Runs write below `folder`, in `data()` and `logFile()`, while the server answers from `tree()`.
// Keeping the two apart lets a test tell a fetched file from one that was already stored.
class OrvantaRunTest : public testing_content::PackedSample {
 protected:
  void SetUp() override {
    // The base set-up comes first because the server is built on the base's `tree()`.
    PackedSample::SetUp();
    server = std::make_unique<testing_support::TestWebServer>(tree());
  }

  // Runs into the main scene unless `args` says otherwise; the log is kept as JSON lines. The
  // start-up's requests to loopback end within a few frames, so runs are unpaced unless a test
  // needs the wall clock.
  ProcessResult Run(std::vector<std::string> args, bool paced = false) {
    std::vector<std::string> all = {"run",           "--server",   server->url(),      "--data",
                                    data().string(), "--log-json", logFile().string(), "--debug"};
    if (!paced) all.push_back("--unpaced");
    // A test's own arguments are added to the common ones and replace none of them, so an option
    // already listed above would be given twice.
    all.insert(all.end(), args.begin(), args.end());
    ProcessResult result = RunOrvanta(all);
    // The list is replaced, not extended, so `Logged` speaks of the latest `Run` only. A log file
    // that does not exist gives an empty list, and `Logged` then answers false to everything.
    messages = LogMessages(logFile());
    return result;
  }
  // Looks for the fragment anywhere within a single message; text spread over two messages is not
  // found.
  bool Logged(std::string_view fragment) const {
    return std::ranges::any_of(
        messages, [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
  }
  // Asks a second orvanta process to print the store, so it shows what was really written to disk
  // and not what the first process held in memory. Output that is no JSON does not throw: the
  // parse returns a discarded value, for which `is_object()` is false.
  nlohmann::json StoreDump() {
    const ProcessResult dump = RunOrvanta({"store", "dump", "--data", data().string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return nlohmann::json::parse(dump.out, nullptr, false);
  }
  // Puts a file where a picture belongs. Its text "kept" is no picture, so a later download over
  // it would show in the content. A failed ASSERT here leaves only this helper; the test is marked
  // failed but goes on.
  void StorePicture(const std::string& path) {
    ASSERT_TRUE(platform::CreateFolder((data() / path).parent_path()));
    ASSERT_TRUE(platform::WriteTextFile(data() / path, "kept"));
  }
  // Replaces or adds a file in the served tree. The path has no leading slash, unlike the request
  // paths given to `Requests` and `SetFault`.
  void ServeDocument(const std::string& path, const std::string& text) {
    ASSERT_TRUE(platform::WriteTextFile(tree() / path, text));
  }
  // Counts since the server started or since the last `ResetCounts`, over all runs in between.
  std::size_t Requests(const std::string& path) const { return server->RequestCount(path); }

  std::filesystem::path data() const { return folder / "data"; }
  std::filesystem::path logFile() const { return folder / "log.jsonl"; }

  // Held by pointer so that a test can take the server down early with `reset()`. After that
  // neither `Run` nor `Requests` may be called, since both dereference it.
  std::unique_ptr<testing_support::TestWebServer> server;
  std::vector<std::string> messages;
};

// Without --debug the terminal says where the content is served from, which scenes load, and what
// went wrong; components keep their chatter to themselves. Lines that are not ours (a sound
// library's) do not start with a level.
TEST_F(OrvantaRunTest, TheTerminalStaysQuietWithoutDebug) {
  ASSERT_TRUE(platform::WriteTextFile(folder / "script.jsonl",
                                      IntoArAndBack("{\"do\": \"wait\", \"seconds\": 1}\n")));
  // Calls `RunOrvanta` directly because `Run` always adds --debug, the very flag whose absence is
  // tested here.
  const ProcessResult run = RunOrvanta({"run", "--server", server->url(), "--data", data().string(),
                                        "--script", (folder / "script.jsonl").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> allowed = {"[info] SceneUtilities serverPath set to ",
                                            "[info] Renderer: ",
                                            "[info] Starting scene marked by name: ",
                                            "[info] Scene loaded: ",
                                            "[info] Start-up downloads ended: ",
                                            "[info] Script step line ",
                                            "[warning] ",
                                            "[error] "};
  std::istringstream lines(run.err);
  int ours = 0;
  for (std::string line; std::getline(lines, line);) {
    // Log lines start with their time of day, "HH:MM:SS.mmm ".
    if (line.size() < 14 || line[2] != ':' || line[12] != ' ' || line[13] != '[') continue;
    // Cuts the twelve characters of the time and the space after them: "12:34:56.789 [info]
    // Renderer: x" becomes "[info] Renderer: x", which can then be compared with the allowed
    // beginnings.
    line.erase(0, 13);
    ++ours;
    EXPECT_TRUE(std::ranges::any_of(allowed, [&](const std::string& kind) {
      return line.starts_with(kind);
    })) << line;
  }
  // Guards the loop above: if the time format changed, every line would be skipped as foreign and
  // the test would pass without having checked anything.
  EXPECT_GT(ours, 3) << run.err;
}

TEST_F(OrvantaRunTest, AFirstOnlineRunFetchesEverythingIntoTheMainScene) {
  const ProcessResult run = Run({"--until-scene", "Main", "--language", "German"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Main"), std::string::npos) << run.out;
  // 1 refresh + 3 datasets x (description + content step) + 9 pictures.
  EXPECT_TRUE(Logged("Start-up downloads ended: 16 of 16; loading scene Main"));
  EXPECT_TRUE(Logged("Registry: Dataset Poster: \"Poster\", 1 target, 3 pictures"));
  EXPECT_TRUE(Logged("german.json"));
  EXPECT_TRUE(platform::FileExists(data() / "Images/Targets/Poster/right.jpg"));

  const nlohmann::json dump = StoreDump();
  ASSERT_TRUE(dump.is_object()) << dump;
  // JSON arrays are equal only when their order is too, so this also fixes the order in which the
  // datasets are stored.
  EXPECT_EQ(dump["DatasetManager"], nlohmann::json::parse(R"(["Magazine", "Poster", "Effects"])"));
  EXPECT_EQ(dump["InitFile"]["minVersion"], "1.0");
  EXPECT_EQ(dump["Magazine"]["title"], "Magazine");
  // The home screen showed it.
  EXPECT_EQ(dump["NewsFile"]["shown"], true);
}

TEST_F(OrvantaRunTest, OfflineFirstRunShowsTheNoContentSplashAndNeverReachesTheMainScene) {
  const ProcessResult run = Run({"--offline", "--until-scene", "Main", "--seconds", "1"});
  // The 1 comes from --until-scene not being met when the second is over. The last run of this
  // test has no such goal and ends with 0 in the same offline state.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("orvanta run: scene 'Main' was never loaded"), std::string::npos)
      << run.err;
  EXPECT_TRUE(Logged("NoContentSplash_OnCalledFromCode_[1] Triggered"));
  EXPECT_FALSE(Logged("NoInternetSplash_OnCalledFromCode_[1] Triggered"));
  // The server is up and would answer, so zero requests show that an offline run does not even
  // try.
  EXPECT_EQ(Requests(kManifest), 0u);
  EXPECT_EQ(Requests("/InitFile.json"), 0u);

  // A run asked only for its time ends as asked.
  EXPECT_EQ(Run({"--offline", "--seconds", "0.5"}).exitCode, 0);
}

TEST_F(OrvantaRunTest, OfflineAfterASuccessfulRunShowsTheNoInternetSplash) {
  ASSERT_EQ(Run({"--until-scene", "Main"}).exitCode, 0);
  // The first run fetched the manifest too; without the reset its requests would spoil the zero
  // expected below.
  server->ResetCounts();
  const ProcessResult run = Run({"--offline", "--seconds", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Startup"), std::string::npos) << run.out;
  EXPECT_TRUE(Logged("NoInternetSplash_OnCalledFromCode_[1] Triggered"));
  EXPECT_FALSE(Logged("NoContentSplash_OnCalledFromCode_[1] Triggered"));
  EXPECT_EQ(Requests(kManifest), 0u);
}

TEST_F(OrvantaRunTest, ARefusedManifestGoesOnWithTheStoredContent) {
  server->SetFault(kManifest, Fault::Status(403));
  const ProcessResult run = Run({"--until-scene", "Main"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Logged("Manifest error: "));
  // Only the refresh itself is counted. No earlier run has filled the storage and the fault covers
  // the manifest alone, so the two zero counts below show that the documents were not asked for,
  // not that they failed.
  EXPECT_TRUE(Logged("Start-up downloads ended: 1 of 1; loading scene Main"));
  EXPECT_EQ(Requests("/InitFile.json"), 0u);
  EXPECT_EQ(Requests("/Datasets/Magazine.json"), 0u);
}

// A server that is down: the run goes on with what is stored and tells the user which server
// could not be reached, also without the debug flag.
TEST_F(OrvantaRunTest, AServerThatIsDownIsNamedOnTheTerminal) {
  // The address is copied first, as the server object is gone after the next line. `Run` cannot be
  // used here: it needs the server and would add --debug.
  const std::string url = server->url();
  server.reset();
  const ProcessResult run = RunOrvanta(
      {"run", "--server", url, "--data", data().string(), "--unpaced", "--until-scene", "Main"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("[error] The content server at " + url + " cannot be reached: "),
            std::string::npos)
      << run.err;
}

TEST_F(OrvantaRunTest, AnApplicationTooOldForTheContentStaysOnTheUpdateSplash) {
  const ProcessResult run =
      Run({"--app-version", "0.9", "--until-scene", "Main", "--seconds", "2"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("scene 'Main' was never loaded"), std::string::npos) << run.err;
  // The required version is stored as "1.0" but appears as 1 in this message.
  EXPECT_TRUE(Logged("App version is below required version: 0.9<1"));
  EXPECT_TRUE(Logged("PleaseUpdateSplash_OnCalledFromCode_[0] Triggered"));
  EXPECT_EQ(Requests("/Datasets/Magazine.json"), 0u);
  // The document that demands the newer version is itself stored, although the datasets it lists
  // are not fetched.
  EXPECT_EQ(StoreDump()["InitFile"]["minVersion"], "1.0");
}

TEST_F(OrvantaRunTest, ADatasetWithAllItsPicturesStoredCountsTwoDownloads) {
  // Cuts the sample down to one dataset, so that the other two add nothing to the download count.
  ServeDocument("InitFile.json", R"({"minVersion": "1.0", "pathsToAllDatasets": ["Magazine"]})");
  for (const auto& picture : kMagazinePictures) StorePicture(picture);
  ASSERT_EQ(Run({"--until-scene", "Main"}).exitCode, 0);
  // The refresh, then the description and the content step of the dataset: 2 started, 2 ended.
  EXPECT_TRUE(Logged("Start-up downloads ended: 3 of 3; loading scene Main"));
  EXPECT_EQ(Requests("/Datasets/Magazine.json"), 1u);
  for (const auto& picture : kMagazinePictures) {
    EXPECT_EQ(Requests("/" + picture), 0u) << picture;
    // A stored file counts by being there: its text is no picture, yet it is neither fetched again
    // nor overwritten.
    EXPECT_EQ(platform::ReadTextFile(data() / picture).Value(), "kept");
  }
}

TEST_F(OrvantaRunTest, ThreeDatasetsWithSevenMissingPicturesCountFourteenDownloads) {
  for (const auto& picture :
       {"Images/Targets/Magazine/cover.jpg", "Images/Targets/Poster/middle.jpg"})
    StorePicture(picture);
  ASSERT_EQ(Run({"--until-scene", "Main"}).exitCode, 0);
  // 1 refresh + 3 datasets x 2 steps + 7 pictures, the sample's 9 less the 2 stored above, make
  // 14.
  EXPECT_TRUE(Logged("Start-up downloads ended: 14 of 14; loading scene Main"));
  // The missing pictures must arrive byte for byte as served, also in datasets where a neighbour
  // was already stored.
  for (const auto& picture :
       {"Images/Targets/Magazine/recipe.jpg", "Images/Targets/Magazine/back.jpg",
        "Images/Targets/Poster/left.jpg", "Images/Targets/Poster/right.jpg"})
    EXPECT_EQ(platform::ReadFileBytes(data() / picture).Value(),
              platform::ReadFileBytes(tree() / picture).Value());
}

TEST_F(OrvantaRunTest, ADescriptionAnswering500LeavesTheOtherDatasetsFetched) {
  server->SetFault("/Datasets/Poster.json", Fault::Status(500));
  const ProcessResult run = Run({"--until-scene", "Main"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Logged(
      "Encountered an error while downloading JSON File(Datasets/Poster.json): HTTP/1.1 500"));
  // 1 refresh + Magazine's and Effects' 2 steps and 3 pictures each + Poster's description.
  EXPECT_TRUE(Logged("Start-up downloads ended: 12 of 12; loading scene Main"));
  const nlohmann::json dump = StoreDump();
  EXPECT_EQ(dump["DatasetManager"], nlohmann::json::parse(R"(["Magazine", "Effects"])"));
  // The failed dataset leaves nothing in the store, and its pictures are not requested either,
  // while the run as a whole still ends with 0.
  EXPECT_FALSE(dump.contains("Poster"));
  EXPECT_EQ(Requests("/Images/Targets/Poster/left.jpg"), 0u);
}

TEST_F(OrvantaRunTest, AStalledServerStillEndsInADecision) {
  // Longer than the 60 seconds `RunOrvanta` grants a child. Were the stall timeout not obeyed, the
  // child would be killed and its exit code would be -1.
  server->SetDelay(std::chrono::seconds(120));
  // Paced: the stall is timed by the wall clock, and so is the minute --until-scene waits.
  const ProcessResult run = Run({"--until-scene", "Main", "--stall-timeout", "2"}, true);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Logged("Manifest error: "));
  EXPECT_TRUE(Logged("Start-up downloads ended: 1 of 1; loading scene Main"));
  EXPECT_LT(run.seconds, 30);
}

TEST_F(OrvantaRunTest, APicturePathThatClimbsOutOfTheStorageFolderIsNeverFetchedNorWritten) {
  ServeDocument("InitFile.json", R"({"minVersion": "1.0", "pathsToAllDatasets": ["Magazine"]})");
  ServeDocument("Datasets/Magazine.json", R"({"datasetName": "Magazine", "dataset": {"targets": [
      {"name": "Cover", "images": [{"path": "../escape.jpg"}, {"path": "Images/../../escape2.jpg"},
                                   {"path": "Images/Targets/Magazine/cover.jpg"}]}]}})");
  // The file really exists in the served tree, so a request for it could succeed; its absence from
  // the storage side then means that the path was refused.
  ASSERT_TRUE(platform::WriteTextFile(tree() / "escape.jpg", "outside"));
  ASSERT_EQ(Run({"--until-scene", "Main"}).exitCode, 0);

  EXPECT_TRUE(Logged("Path \"../escape.jpg\" leads outside the storage folder; not used"));
  // Both spellings are checked, the path with its ".." resolved and the path as written in the
  // document.
  EXPECT_EQ(Requests("/escape.jpg"), 0u);
  EXPECT_EQ(Requests("/../escape.jpg"), 0u);
  // These are the places the paths would lead to: from `folder`/data, "../escape.jpg" is
  // `folder`/escape.jpg, and "Images/../../escape2.jpg" goes down one folder and up two, to
  // `folder`/escape2.jpg.
  EXPECT_FALSE(platform::FileExists(folder / "escape.jpg"));
  EXPECT_FALSE(platform::FileExists(folder / "escape2.jpg"));
  EXPECT_TRUE(platform::FileExists(data() / "Images/Targets/Magazine/cover.jpg"));
  // 1 refresh + 2 steps of the dataset + 1 picture: the two refused paths are not counted as
  // downloads, and they do not keep the third picture of the same target from being fetched.
  EXPECT_TRUE(Logged("Start-up downloads ended: 4 of 4; loading scene Main"));
}

TEST(OrvantaRunWithoutServerTest, ServesTheSampleItselfOnLoopback) {
  testing_support::TemporaryFolder folder;
  // Without --server the run has to bring its own content server, which is why this test does not
  // use the fixture. The totals below equal those of a first run against the test server.
  const ProcessResult run =
      RunOrvanta({"run", "--data", (folder / "data").string(), "--until-scene", "Main",
                  "--log-json", (folder / "log.jsonl").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto messages = LogMessages(folder / "log.jsonl");
  EXPECT_TRUE(std::ranges::any_of(messages, [](const std::string& m) {
    return m.starts_with("Serving the sample content at http://127.0.0.1:");
  }));
  EXPECT_TRUE(std::ranges::any_of(messages, [](const std::string& m) {
    return m == "Start-up downloads ended: 16 of 16; loading scene Main";
  }));
}

TEST(OrvantaCommandLineTest, UsageErrorsExitWithTwoAndSayWhatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each row pairs arguments with a piece of the error text that must name the mistake. Some
  // values are fine alone and refused only together, such as --frames 1 with --seconds 2; others
  // are out of range, such as --fps 0, where the help gives 1 to 1000.
  const Case cases[] = {
      {{}, "A subcommand is required"},
      {{"nosuch"}, "nosuch"},
      {{"run", "--bogus"}, "--bogus"},
      {{"run", "--fps"}, "--fps"},
      {{"run", "--fps", "many"}, "many"},
      {{"run", "--fps", "0"}, "--fps"},
      {{"run", "--size", "wide"}, "expected WxH"},
      {{"run", "--frames", "1", "--seconds", "2"}, "excludes"},
      {{"run", "--quiet", "--verbose"}, "excludes"},
      {{"pack", "only-one"}, "OUT is required"},
      {{"target"}, "A subcommand is required"},
      {{"camera", "calibrate", "-o", "camera.yml"}, "name the views (PICTURE...) or --camera"},
      {{"camera", "calibrate", "--board", "9", "-o", "camera.yml", "view.png"},
       "expected the inner corners, such as 9x6"},
      {{"camera", "calibrate", "--camera", "webcam", "view.png", "-o", "camera.yml"}, "excludes"},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide the others; the arguments are
  // printed to tell which row it was.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    const ProcessResult usage = RunOrvanta(args);
    EXPECT_EQ(usage.exitCode, 2) << testing::PrintToString(c.args) << "\n" << usage.err;
    EXPECT_NE(usage.err.find(c.message), std::string::npos)
        << testing::PrintToString(c.args) << "\n"
        << usage.err;
  }
}

TEST(OrvantaCommandLineTest, HelpShowsDefaultsAndWhatKindOfValueAnOptionTakes) {
  const ProcessResult help = RunOrvanta({"run", "--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  for (const char* shown : {"--fps INT:INT in [1 - 1000]=60", "--size WxH=720x1280",
                            "--screenshot FILE", "--frames-out DIR", "--camera TEXT=none"})
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown << "\n" << help.out;
  EXPECT_EQ(help.out.find("--frames INT=0"), std::string::npos) << "no stop unless asked";
}

TEST(OrvantaCommandLineTest, CamerasSaysSoWhenTheMachineHasNone) {
  if (platform::FileExists("/dev/video0")) GTEST_SKIP() << "this machine has a video device";
  const ProcessResult cameras = RunOrvanta({"cameras"});
  // Having no camera is an answer, not an error: it goes to standard output with exit code 0, and
  // the text is compared whole, line end included.
  EXPECT_EQ(cameras.exitCode, 0) << cameras.err;
  EXPECT_EQ(cameras.out, "No video devices (nothing named video* in /dev is a camera)\n");
}

TEST(OrvantaCommandLineTest, MistakesAreRefusedWithAClearMessage) {
  testing_support::TemporaryFolder folder;
  // Giving --server keeps the run from serving the sample itself. Nothing has to answer at that
  // address, as the run is expected to end on the bad option.
  const ProcessResult language = RunOrvanta({"run", "--data", folder.path().string(), "--language",
                                             "Klingon", "--server", "http://127.0.0.1:9"});
  EXPECT_EQ(language.exitCode, 2);
  EXPECT_NE(language.err.find("unknown language 'Klingon'"), std::string::npos) << language.err;

  // The file exists but holds no sound, so the message must be about decoding and not about a
  // missing file.
  ASSERT_TRUE(platform::WriteTextFile(folder / "notes.wav", "not a sound"));
  const ProcessResult microphone =
      RunOrvanta({"run", "--data", folder.path().string(), "--microphone",
                  (folder / "notes.wav").string(), "--server", "http://127.0.0.1:9"});
  EXPECT_EQ(microphone.exitCode, 2);
  EXPECT_NE(microphone.err.find("Cannot decode the microphone's sound file"), std::string::npos)
      << microphone.err;

  // Unpaced frames cannot be shown or recorded in real time.
  for (const char* realTime : {"--window", "--record"}) {
    std::vector<std::string> args = {"run", "--unpaced", realTime};
    // --record takes a file name and --window takes nothing; the value is supplied so that the
    // only mistake left is the combination with --unpaced.
    if (std::string_view(realTime) == "--record") args.push_back((folder / "r.mp4").string());
    const ProcessResult unpaced = RunOrvanta(args);
    EXPECT_NE(unpaced.exitCode, 0) << realTime;
    EXPECT_NE(unpaced.err.find(std::string(realTime) + " excludes --unpaced"), std::string::npos)
        << unpaced.err;
  }

  // A camera source or calibration file that cannot be used names what is wrong.
  ASSERT_TRUE(platform::WriteTextFile(folder / "camera.yml", "%YAML:1.0\n---\nimage_width: 640\n"));
  struct CameraCase {
    std::vector<std::string> options;
    const char* message;
  };
  // camera.yml has a width but no height, and the message names both. none.yml is never written,
  // which gives the other kind of failure.
  const CameraCase cameraCases[] = {
      {{"--camera", "webcam:/dev/no-video9"},
       "camera webcam:/dev/no-video9 cannot be opened: there is no /dev/no-video9 (orvanta "
       "cameras lists the video devices)"},
      {{"--camera", "webcam?size=large"}, "size 'large' is not WIDTHxHEIGHT"},
      {{"--camera-calibration", (folder / "camera.yml").string()},
       "camera.yml: image_width and image_height are missing"},
      {{"--camera-calibration", (folder / "none.yml").string()}, "none.yml: no such file"},
  };
  for (const CameraCase& c : cameraCases) {
    // --frames 1 bounds the run: an option wrongly accepted would end it after one frame instead
    // of leaving it running until the time limit.
    std::vector<std::string> args = {
        "run", "--data", folder.path().string(), "--server", "http://127.0.0.1:9", "--frames", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult camera = RunOrvanta(args);
    EXPECT_EQ(camera.exitCode, 2) << testing::PrintToString(c.options);
    EXPECT_NE(camera.err.find(c.message), std::string::npos) << camera.err;
  }

  // The folder was never created. Dumping it must fail with some message rather than print an
  // empty store; the wording is left open.
  const ProcessResult dump = RunOrvanta({"store", "dump", "--data", (folder / "missing").string()});
  EXPECT_NE(dump.exitCode, 0);
  EXPECT_FALSE(dump.err.empty());
}

}  // namespace
}  // namespace app
