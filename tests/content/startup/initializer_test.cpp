/*
 * Runs the start-up sequence against a fake server and device, from the connection check through
 * manifest, start-up document, news, descriptions and pictures to the main scene. StartupWorld
 * supplies the scene, the stores and the helpers. A typical test scripts a complete server with
 * ServeContent, replaces single answers with Answer or Serve, starts, and then compares requests,
 * counters, stored records and log lines. A restart begins with a new request list, so the content
 * is served again after Restart but before the first frame. The counters tie the steps together: a
 * failed download still has to end, or the main scene would not load.
 */
#include "content/startup/initializer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/startup/registry_overview.h"
#include "engine/animation/animator.h"
#include "localization/localization_manager.h"
#include "startup_world.h"

namespace startup_test {
namespace {

using platform::NetworkReachability;

// Two targets with one picture each. A start that fetches everything counts 5 for it: the refresh,
// the description, the content step and two pictures. The poster below has one picture and would
// count 4.
const DataSetInfo kMagazine =
    Dataset("Magazine", {Target("Cover", {"Images/Magazine/cover.jpg"}),
                         Target("Recipe", {"Images/Magazine/recipe.jpg"})});
const DataSetInfo kPoster = Dataset("Poster", {Target("Triptych", {"Images/Poster/left.jpg"})});

class InitializerTest : public StartupWorld {};

// ---- The branches of one start ---------------------------------------------------------------

TEST_F(InitializerTest, OfflineWithNothingStoredShowsTheNoContentSplashAndWaits) {
  device.reachability = NetworkReachability::NotReachable;
  // The server could deliver everything, so the empty request list below is due to the missing
  // connection and not to missing answers.
  ServeContent({kMagazine});
  Start();
  engine->RunFrames(120, kFrame);

  // The splash is announced once, although the sequence goes on for 120 frames.
  EXPECT_EQ(Heard(kNoContent), 1);
  EXPECT_EQ(Heard(kNoInternet), 0);
  EXPECT_TRUE(web->requests().empty());
  EXPECT_FALSE(InMainScene());
  EXPECT_FALSE(initializer->NetworkOK());

  // The splash's control goes on to the (empty) main scene.
  initializer->SceneLoad();
  EXPECT_TRUE(RunUntilMainScene(5));
}

TEST_F(InitializerTest, OfflineAfterASuccessfulStartShowsTheNoInternetSplash) {
  // The first start is made online to fill the store. That is what turns the offline splash of the
  // second from "no content" into "no internet".
  ServeContent({kMagazine});
  Start();
  ASSERT_TRUE(RunUntilMainScene());

  device.reachability = NetworkReachability::NotReachable;
  // The manager is added disabled, so that the test itself decides when isReady becomes true.
  Restart([](engine::GameObject& object) {
    object.AddComponent<LocalizationManager>()->SetEnabled(false);
  });
  engine->RunFrames(120, kFrame);
  EXPECT_EQ(Heard(kNoInternet), 1);
  EXPECT_EQ(Heard(kNoContent), 0);
  EXPECT_TRUE(web->requests().empty());
  EXPECT_FALSE(InMainScene());
  // The description is back from the store without a request.
  ASSERT_NE(AssetBundleManager::GetDataSetInfoByKey("Magazine"), nullptr);

  // SceneLoad() still waits for the language manager.
  initializer->SceneLoad();
  engine->RunFrames(30, kFrame);
  EXPECT_FALSE(InMainScene());
  LocalizationManager::instance->isReady = true;
  EXPECT_TRUE(RunUntilMainScene(5));
}

TEST_F(InitializerTest, ARefusedManifestRequestsNothingElseAndLoadsTheMainScene) {
  ServeContent({kMagazine});
  // Has to follow ServeContent, whose answer for the manifest it replaces.
  Answer("Android/AssetBundles/AssetBundles", {.status = 403});
  Start();
  ASSERT_TRUE(RunUntilMainScene());

  EXPECT_EQ(web->requests().size(), 1u);
  // The refresh is itself one counted download. It is the only one started here, and it ends
  // although the server refused.
  EXPECT_EQ(initializer->DownloadingTotal(), 1);
  EXPECT_EQ(initializer->Downloading(), 0);
  EXPECT_EQ(AssetBundleManager::mainManifest, nullptr);
  EXPECT_TRUE(log->Contains("Manifest error: HTTP/1.1 403"));
  EXPECT_TRUE(log->Contains(". Continue only with local cached files."));
  // The user is told, on the main screen and as an error line, naming the server.
  const std::string told =
      "The content server at " + SceneUtilities::serverPath + " cannot be reached: HTTP/1.1 403";
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, told));
  ASSERT_FALSE(RegistryOverview::Lines().empty());
  // Compared by its beginning, because the overview's line may go on after the message.
  EXPECT_TRUE(RegistryOverview::Lines().front().starts_with(told));

  // The next start that reaches the server clears it.
  Restart();
  ServeContent({kMagazine});
  ASSERT_TRUE(RunUntilMainScene());
  EXPECT_EQ(Initializer::contentServerError, "");
}

TEST_F(InitializerTest, AnApplicationOlderThanTheContentShowsTheUpdateSplashAndStays) {
  // 1.10 reads as 1.1, below 1.9.
  device.applicationVersion = "1.10";
  // The second argument is the minimum version that the served start-up document asks for.
  ServeContent({kMagazine}, "1.9");
  Start();
  engine->RunFrames(180, kFrame);

  EXPECT_EQ(Heard(kPleaseUpdate), 1);
  EXPECT_TRUE(initializer->BadVersion());
  // The sequence stops between the start-up document and the descriptions, so nothing of the
  // dataset is requested.
  EXPECT_EQ(Requests("Datasets/Magazine.json"), 0u);
  EXPECT_FALSE(InMainScene());
  EXPECT_TRUE(log->Contains("App version is below required version: 1.1<1.9"));
  // The start-up document is kept all the same.
  EXPECT_EQ(Stored<InitFile>(AssetBundleManager::INIT_FILE_KEY)->minVersion, "1.9");

  // On the no-content splash the same call leads to the main scene; an outdated application must
  // stay where it is.
  initializer->SceneLoad();
  engine->RunFrames(30, kFrame);
  EXPECT_FALSE(InMainScene());
}

TEST_F(InitializerTest, OnlineEverythingIsFetchedStoredAndCountedBeforeTheMainScene) {
  // Three missing pictures over two datasets: 1 refresh + 2 x (description + content step) + 3.
  ServeContent({kMagazine, kPoster});
  Start();
  ASSERT_TRUE(RunUntilMainScene());

  EXPECT_EQ(initializer->DownloadingTotal(), 8);
  EXPECT_EQ(initializer->Downloading(), 0);
  // The slider's maximum is the number of started downloads and its value the number of finished
  // ones; the two texts show the same pair, finished first.
  EXPECT_EQ(slider->maxValue(), 8.f);
  EXPECT_EQ(slider->value(), 8.f);
  EXPECT_EQ(loadingText->text0, "8");
  EXPECT_EQ(loadingText->text1, "8");
  EXPECT_EQ(loadingText->key, Initializer::SCENE_LOAD_KEY);
  for (const char* path :
       {"Images/Magazine/cover.jpg", "Images/Magazine/recipe.jpg", "Images/Poster/left.jpg"}) {
    EXPECT_TRUE(PictureOnDevice(path)) << path;
    // Compares the file's content with what was served, as a file that merely exists could be
    // incomplete.
    EXPECT_EQ(OnDevice(path), Picture(path));
  }
  EXPECT_EQ(AssetBundleManager::datasetKeys, (std::vector<std::string>{"Magazine", "Poster"}));
  EXPECT_EQ(Stored<DataSetInfo>("Poster")->title, "Poster title");
  ASSERT_NE(AssetBundleManager::mainManifest, nullptr);
  EXPECT_TRUE(initializer->gameObject().activeInHierarchy());  // it survived the scene load
  EXPECT_TRUE(log->Contains("Start-up downloads ended: 8 of 8; loading scene Main"));
}

TEST_F(InitializerTest, AnyReachableConnectionCountsAsOnline) {
  struct Case {
    NetworkReachability reachability;
    bool online;
  };
  for (const Case& c : {Case{NetworkReachability::NotReachable, false},
                        Case{NetworkReachability::ReachableViaCarrierDataNetwork, true},
                        Case{NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
    SCOPED_TRACE(platform::ToString(c.reachability));
    // Set before the restart, so the new run finds the connection state of this case when it reads
    // it.
    device.reachability = c.reachability;
    Restart();
    // Without datasets the run is short, and 60 frames are enough to reach the main scene when
    // online.
    ServeContent({});
    engine->RunFrames(60, kFrame);
    EXPECT_EQ(initializer->NetworkOK(), c.online);
    // The manifest is the first thing requested, so its count tells whether the refresh began at
    // all.
    EXPECT_EQ(Requests("Android/AssetBundles/AssetBundles"), c.online ? 1u : 0u);
    EXPECT_EQ(InMainScene(), c.online);
  }
}

// Versions compare as decimal numbers; one that does not read as a number counts as 0.
TEST_F(InitializerTest, OnlyAnApplicationBelowTheMinimumVersionIsStopped) {
  struct Case {
    const char* application;
    const char* minimum;
    bool stopped;
  };
  // Traced through: 1.10 reads as 1.1 and is below 1.9; 1.9 equals the minimum and passes;
  // "latest" counts as 0, so 1.0 passes; "beta" counts as 0 and is below 0.1, but not below an
  // empty minimum, which is 0 too.
  for (const Case& c :
       {Case{"1.10", "1.9", true}, Case{"2.0", "1.9", false}, Case{"1.9", "1.9", false},
        Case{"1.0", "latest", false}, Case{"beta", "0.1", true}, Case{"beta", "", false}}) {
    SCOPED_TRACE(std::string(c.application) + " against " + c.minimum);
    device.applicationVersion = c.application;
    Restart();
    ServeContent({kPoster}, c.minimum);
    // A fixed number of frames instead of RunUntilMainScene, because the stopped cases do not get
    // there.
    engine->RunFrames(180, kFrame);
    EXPECT_EQ(Heard(kPleaseUpdate), c.stopped ? 1 : 0);
    EXPECT_EQ(initializer->BadVersion(), c.stopped);
    EXPECT_EQ(Requests("Datasets/Poster.json"), c.stopped ? 0u : 1u);
    EXPECT_EQ(InMainScene(), !c.stopped);
  }
}

// ---- Diagnostic lines -------------------------------------------------------------------------

class DiagnosticLinesTest : public StartupWorld, public ::testing::WithParamInterface<bool> {};

// One start that fetches one description and one of its two pictures.
TEST_P(DiagnosticLinesTest, AreWrittenExactlyAndOnlyWithTheDebugFlag) {
  const bool debug = GetParam();
  // Set before Start, since the first of the checked lines are written early in the sequence.
  SceneUtilities::debugEnabled = debug;
  ServeContent({kMagazine});
  // With this picture in place just the cover is missing, so the line about a missing image is
  // expected for one file.
  PutPicture("Images/Magazine/recipe.jpg");
  Start();
  engine->Tick(kFrame);
  // After a single frame the caption already has its text for the time before the downloads.
  EXPECT_EQ(loadingText->key, Initializer::PRE_DOWNLOADING_KEY);
  ASSERT_TRUE(RunUntilMainScene());

  const std::string cover = (storage / "Images/Magazine/cover.jpg").string();
  // These lines are compared character for character. Note that the image line has the dataset's
  // name in lower case and the others as given. The count of 2 fits the refresh and the one
  // description being open together.
  const std::vector<std::string> exact = {
      "ReachableViaLocalAreaNetwork",
      "App version is: 1.0",
      "Downloading datasetInfo for Magazine. Download count: 2",
      "Could not find image at path: " + cover +
          " from dataset magazine. Attempting to download image.",
      "Finished dataset Magazine. Download count: 1",
  };
  const std::vector<std::string> info = log->Messages(platform::LogLevel::Info);
  // With the flag on a line must appear exactly once, which also catches a step that runs twice;
  // with it off it must not appear.
  for (const std::string& line : exact)
    EXPECT_EQ(std::ranges::count(info, line), debug ? 1 : 0) << line;
  // These two lines go on with a count and a document that vary, so they are matched by their
  // beginning, and one or more of them will do.
  for (const char* start : {"Checking Local availbility.\ncacheCount = ", "JSON result:\n{"})
    EXPECT_EQ(
        std::ranges::count_if(info, [&](const std::string& m) { return m.starts_with(start); }) > 0,
        debug)
        << start;
}

// Bool() runs the test with the flag off and on, and the lambda gives the two runs readable names.
INSTANTIATE_TEST_SUITE_P(DebugFlag, DiagnosticLinesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// The start-up scene loaded again in the same process (the application reset): a new component
// runs the whole sequence with the registry already in memory; the earlier one stays idle.
TEST_F(InitializerTest, ASecondStartInTheSameProcessRefreshesAgainAndDropsAStaleManifest) {
  ServeContent({kMagazine});
  Start();
  ASSERT_TRUE(RunUntilMainScene());
  // Loading the start-up scene again replaces the fixture's pointer. The earlier component
  // survives scene loads, so this copy can still be read at the end.
  Initializer* first = initializer;
  ASSERT_NE(AssetBundleManager::mainManifest, nullptr);

  // The server object stays the same here, unlike after Restart, so the request counts below cover
  // both runs: the manifest twice, the start-up document once.
  Answer("Android/AssetBundles/AssetBundles", {.status = 503});
  ASSERT_EQ(engine->scenes().LoadSceneNow("Startup"), "");
  ASSERT_NE(initializer, first);
  ASSERT_TRUE(RunUntilMainScene());

  EXPECT_EQ(Requests("Android/AssetBundles/AssetBundles"), 2u);
  EXPECT_EQ(AssetBundleManager::mainManifest, nullptr);  // this run's manifest failed
  EXPECT_EQ(Requests("InitFile.json"), 1u);              // so the refresh ended there
  EXPECT_EQ(initializer->DownloadingTotal(), 1);
  // The refresh, the description, the content step and two pictures of the first run; a component
  // that woke up again would have raised this number.
  EXPECT_EQ(first->DownloadingTotal(), 5);  // the first component did nothing more
  // A failed manifest drops the manifest alone. The descriptions in memory remain.
  EXPECT_NE(AssetBundleManager::GetDataSetInfoByKey("Magazine"), nullptr);
}

// ---- Counting and progress --------------------------------------------------------------------

TEST_F(InitializerTest, ADatasetWhosePicturesAreAllStoredCountsItsTwoStepsOnly) {
  ServeContent({kMagazine});
  // The stored files differ in content from what the server would send, so the last check can tell
  // that they were not overwritten.
  PutPicture("Images/Magazine/cover.jpg");
  PutPicture("Images/Magazine/recipe.jpg");
  Start();
  ASSERT_TRUE(RunUntilMainScene());

  EXPECT_EQ(Requests("Datasets/Magazine.json"), 1u);
  EXPECT_EQ(Requests("Images/Magazine/cover.jpg"), 0u);
  EXPECT_EQ(Requests("Images/Magazine/recipe.jpg"), 0u);
  // The refresh itself, then the description and the content step: 2 started, 2 finished.
  EXPECT_EQ(initializer->DownloadingTotal(), 3);
  EXPECT_EQ(platform::ReadTextFile(storage / "Images/Magazine/cover.jpg").Value(),
            "stored Images/Magazine/cover.jpg");
}

TEST_F(InitializerTest, ProgressShowsFinishedOverStartedWhileThePicturesDownload) {
  ServeContent({kMagazine});
  // The third argument holds this answer back, so there is a stretch in which the cover is stored
  // and the recipe still open.
  Serve("Images/Magazine/recipe.jpg", Picture("late picture"), 200);
  Start();
  ASSERT_TRUE(
      engine->RunUntil([&] { return PictureOnDevice("Images/Magazine/cover.jpg"); }, 300, kFrame));
  // The file appears before the counters and the display have caught up; two more frames let them
  // do so.
  engine->RunFrames(2, kFrame);

  // Refresh, description, content step, two pictures: all but the late picture have ended (the
  // refresh ends once it has started the descriptions).
  EXPECT_EQ(initializer->DownloadingTotal(), 5);
  EXPECT_EQ(initializer->Downloading(), 1);
  EXPECT_EQ(loadingText->key, Initializer::DOWNLOADING_IMAGES_KEY);
  // Finished is started minus open: 5 - 1 = 4.
  EXPECT_EQ(loadingText->text0, "4");
  EXPECT_EQ(loadingText->text1, "5");
  EXPECT_EQ(slider->maxValue(), 5.f);
  EXPECT_EQ(slider->value(), 4.f);
  EXPECT_FALSE(InMainScene());

  ASSERT_TRUE(RunUntilMainScene());
  EXPECT_EQ(slider->value(), 5.f);
}

TEST_F(InitializerTest, TheConnectionIsReadOnlyAfterAQuarterSecondOfFrames) {
  ServeContent({});
  Start();
  // The loop ticks three times, for elapsed values of 0, 0.1 and 0.2, and no request may have gone
  // out by then. Two more frames must bring the first one.
  for (double elapsed = 0; elapsed < 0.25; elapsed += 0.1) engine->Tick(0.1);
  EXPECT_TRUE(web->requests().empty());
  EXPECT_EQ(initializer->Downloading(), 0);
  engine->RunFrames(2, 0.1);
  EXPECT_EQ(Requests("Android/AssetBundles/AssetBundles"), 1u);
  EXPECT_TRUE(initializer->NetworkOK());
  EXPECT_TRUE(log->Contains("ReachableViaLocalAreaNetwork"));
}

// ---- What the server fails to deliver ---------------------------------------------------------

struct RefreshFailure {
  const char* name;
  // The one document that fails. The test also compares it to work out which records should have
  // changed, so it has to match one of the paths named there or be served under this exact name.
  const char* path;
  // Answered in place of the proper document: a status, a body or a transfer error.
  platform::FakeWebResponse response;
};

class RefreshFailureTest : public StartupWorld,
                           public ::testing::WithParamInterface<RefreshFailure> {};

// A document that cannot be downloaded, or that holds no record, never replaces what is stored;
// every counted download still ends and the main scene loads with the stored content.
TEST_P(RefreshFailureTest, TheStoredRecordStaysAndTheStartGoesOn) {
  // The stored records differ from the served ones in each field checked later: minimum version
  // 0.5 against 1.0, news version 3 against 4, no targets against two. So the value found tells
  // which record survived.
  const InitFile storedInit{
      .minVersion = "0.5", .pathToNewsFile = "News/news.json", .pathsToAllDatasets = {"Magazine"}};
  const NewsFile storedNews{.version = 3, .title = "stored news", .shown = true};
  const DataSetInfo storedMagazine = Dataset("Magazine", {});
  // Put into the store before Start, so the sequence finds them as the remains of an earlier run.
  Put(AssetBundleManager::INIT_FILE_KEY, storedInit);
  Put(AssetBundleManager::NEWS_FILE_KEY, storedNews);
  Put(AssetBundleManager::DATASET_MANAGER_KEY, std::vector<std::string>{"Magazine"});
  Put("Magazine", storedMagazine);

  ServeContent({kMagazine, kPoster});
  // Replaces the start-up document from ServeContent with one that names the news file as well.
  Serve("InitFile.json", platform::ToJson(InitFile{.minVersion = "1.0",
                                                   .pathToNewsFile = "News/news.json",
                                                   .pathsToAllDatasets = {"Magazine", "Poster"}}));
  Serve("News/news.json", platform::ToJson(NewsFile{.version = 4, .title = "new news"}));
  // Comes last, so the failing answer replaces the good one registered for the same path.
  Answer(GetParam().path, GetParam().response);
  Start();
  ASSERT_TRUE(RunUntilMainScene());
  EXPECT_EQ(initializer->Downloading(), 0);

  const std::string failed = GetParam().path;
  // The dependencies run downwards. If the start-up document fails, news and descriptions are not
  // reached and keep their stored state. If the news fails, the minimum version is 1.0 and the
  // magazine has two targets, while the news title stays as stored.
  EXPECT_EQ(Stored<InitFile>("InitFile")->minVersion, failed == "InitFile.json" ? "0.5" : "1.0");
  EXPECT_EQ(Stored<NewsFile>("NewsFile")->title,
            failed == "InitFile.json" || failed == "News/news.json" ? "stored news" : "new news");
  EXPECT_EQ(Stored<DataSetInfo>("Magazine")->dataset.targets.size(),
            failed == "Datasets/Magazine.json" || failed == "InitFile.json" ? 0u : 2u);
  // A failed start-up document ends the refresh; any other failure leaves the rest to go on.
  EXPECT_EQ(Stored<DataSetInfo>("Poster").has_value(), failed != "InitFile.json");
  EXPECT_EQ(PictureOnDevice("Images/Poster/left.jpg"), failed != "InitFile.json");
}

// The cases cover a refused answer, bodies that yield no record (empty, not JSON, a wrong type,
// null) and a transfer that breaks off.
INSTANTIATE_TEST_SUITE_P(
    Documents, RefreshFailureTest,
    ::testing::Values(
        RefreshFailure{"StartupDocumentAnswers500", "InitFile.json", {.status = 500}},
        RefreshFailure{"StartupDocumentIsEmpty", "InitFile.json", {.body = ""}},
        RefreshFailure{"StartupDocumentIsNotJson", "InitFile.json", {.body = "<html>"}},
        RefreshFailure{"NewsAnswers500", "News/news.json", {.status = 500}},
        RefreshFailure{
            "NewsHasTheWrongShape", "News/news.json", {.body = R"({"version": "four"})"}},
        RefreshFailure{"DescriptionAnswers500", "Datasets/Magazine.json", {.status = 500}},
        RefreshFailure{"DescriptionIsNull", "Datasets/Magazine.json", {.body = "null"}},
        RefreshFailure{
            "DescriptionTransferFails", "Datasets/Magazine.json", {.error = "Connection reset"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitializerTest, AFailedPictureIsCountedAsEndedAndFetchedAgainAtTheNextStart) {
  // A refused answer, and a login page answered as if it were the picture.
  ServeContent({kMagazine});
  Answer("Images/Magazine/recipe.jpg", {.status = 404});
  // Answered with success, so the status cannot give it away; it has to be refused for its
  // content.
  Serve("Images/Magazine/cover.jpg", "<html>Please log in to the Wi-Fi</html>");
  Start();
  ASSERT_TRUE(RunUntilMainScene());
  // Both failed pictures are among the five, and the main scene was reached, so they were counted
  // as ended.
  EXPECT_EQ(initializer->DownloadingTotal(), 5);
  EXPECT_FALSE(PictureOnDevice("Images/Magazine/recipe.jpg"));
  EXPECT_FALSE(PictureOnDevice("Images/Magazine/cover.jpg"));
  // The message joins the file name to the word before it without a space.
  for (const char* name : {"recipe.jpg", "cover.jpg"})
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              std::string("Encountered an error while downloading file") + name))
        << name;
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "the answer is no picture"));

  Restart();
  ServeContent({kMagazine});
  ASSERT_TRUE(RunUntilMainScene());
  for (const char* path : {"Images/Magazine/cover.jpg", "Images/Magazine/recipe.jpg"}) {
    // The restart began a new request list, so the one request per picture belongs to this run. It
    // shows that no leftover of the failed download was taken for the picture.
    EXPECT_EQ(Requests(path), 1u) << path;
    EXPECT_EQ(OnDevice(path), Picture(path)) << path;
  }
}

TEST_F(InitializerTest, PicturePathsThatLeaveTheStorageFolderAreNeitherFetchedNorWritten) {
  // Names of this test's own beside the storage folder, so that nothing else can have made them.
  const std::string beside = storage.path().filename().string();
  const std::filesystem::path absolute = storage.path().parent_path() / (beside + "-absolute.jpg");
  // Three ways out of the folder: climbing at once, an absolute path, and climbing from within a
  // subfolder. The fourth path is proper and shows that the rest of the dataset is still handled.
  const DataSetInfo dataset = Dataset(
      "Tricky", {Target("T", {"../" + beside + "-up.jpg", absolute.string(),
                              "Images/../../" + beside + "-escape.jpg", "Images/fine.jpg"})});
  ServeContent({dataset});
  Start();
  ASSERT_TRUE(RunUntilMainScene());

  EXPECT_EQ(web->requests().size(), 4u);  // manifest, start-up document, description, fine.jpg
  EXPECT_EQ(Requests("Images/fine.jpg"), 1u);
  EXPECT_TRUE(PictureOnDevice("Images/fine.jpg"));
  for (const char* suffix : {"-up.jpg", "-absolute.jpg", "-escape.jpg"})
    EXPECT_FALSE(platform::FileExists(storage.path().parent_path() / (beside + suffix))) << suffix;
  // The refresh, the description, the content step and the one proper picture. Refused paths are
  // not counted as downloads.
  EXPECT_EQ(initializer->DownloadingTotal(), 4);
}

// ---- News -------------------------------------------------------------------------------------

TEST_F(InitializerTest, OnlyNewerNewsReplacesTheHeldNewsAndArrivesUnshown) {
  // The held news has version 3, so the cases are an equal, an older and a newer one.
  struct Case {
    int served;
    const char* expectedTitle;
    bool expectedShown;
  };
  for (const Case& c : {Case{3, "held", true}, Case{2, "held", true}, Case{4, "served", false}}) {
    SCOPED_TRACE(c.served);
    // Built by hand instead of with Restart, because each case needs an emptied store with its own
    // records in it. The engine goes before the web service it uses is replaced.
    engine.reset();
    store.DeleteAll();
    ResetClassWideState();
    // Set again after the class-wide state was reset, and before the sequence runs.
    SceneUtilities::serverPath = kServer;
    web = std::make_unique<platform::FakeWebService>();
    Put(AssetBundleManager::INIT_FILE_KEY, InitFile{});
    Put(AssetBundleManager::NEWS_FILE_KEY, NewsFile{.version = 3, .title = "held", .shown = true});
    ServeContent({});
    // Follows ServeContent, as it replaces the start-up document with one that names the news.
    Serve("InitFile.json", platform::ToJson(InitFile{.pathToNewsFile = "news.json"}));
    Serve("news.json",
          platform::ToJson(NewsFile{.version = c.served, .title = "served", .shown = true}));
    Start();
    ASSERT_TRUE(RunUntilMainScene());
    EXPECT_EQ(AssetBundleManager::newsFile->title, c.expectedTitle);
    // The served news says it was shown in all three cases. A newer one must still arrive as not
    // shown, in memory and in the store, or the panel would skip it.
    EXPECT_EQ(AssetBundleManager::newsFile->shown, c.expectedShown);
    EXPECT_EQ(Stored<NewsFile>("NewsFile")->shown, c.expectedShown);
  }
}

// ---- The scene load waits --------------------------------------------------------------------

TEST_F(InitializerTest, TheMainSceneWaitsForTheLogoToPlayOut) {
  // The logo restarts its one round while "loop" is set; cleared, the round plays to its end.
  engine::Animator* logo = nullptr;
  ServeContent({});
  // The callback adds the animator while the start-up object is being built, so the sequence finds
  // the logo in place from its first frame.
  Start([&](engine::GameObject& object) {
    logo = object.AddComponent<engine::Animator>();
    // One state of ten seconds with a transition to itself at the end of the round, taken while
    // "loop" is true. With "loop" false there is no way out and the normalized time can pass 1.
    logo->SetControllerJson(R"({"name": "Logo",
      "parameters": [{"name": "loop", "type": "bool", "default": false}],
      "states": [{"name": "Round", "length": 10}],
      "transitions": [{"from": "Round", "to": "Round", "exitTime": 1,
                       "conditions": [{"parameter": "loop", "mode": "if"}]}]})");
    initializer->logoAnimation = logo;
  });
  engine->Tick(kFrame);
  EXPECT_TRUE(logo->GetBool("loop"));

  // The sequence clears "loop" once the downloads are over. The round is then still unfinished,
  // and the scene must not load yet.
  ASSERT_TRUE(engine->RunUntil([&] { return !logo->GetBool("loop"); }, 300, kFrame));
  EXPECT_LT(logo->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
  EXPECT_FALSE(InMainScene());
  // The frame limit is given explicitly, because the rest of a ten-second round has to play before
  // the scene loads.
  ASSERT_TRUE(RunUntilMainScene(1200));
  EXPECT_GE(logo->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
  // Nothing was left to download for most of this time, so the ten seconds are the logo's full
  // round.
  EXPECT_GE(engine->time().time(), 10.0);
}

}  // namespace
}  // namespace startup_test
