/*
 * Plays several application runs in one test and checks when the news panel appears, how the
 * picture is fetched, stored and mirrored in a second view, and what is logged on failure. Start
 * drops the engine and the static registry, reloads the registry from the settings store and
 * builds a new scene, so what links one run to the next is the store, the storage folder and the
 * fake server. Run then alternates web polls with engine ticks. Start has to come before Run,
 * because no engine exists until then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/codec/opencv_image_codec.h"
#include "content/news/news_file_loader.h"
#include "content/news/news_file_manager.h"
#include "content/news/news_file_reader.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "platform/capture_log_sink.h"
#include "support/fake_web_service.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"

namespace {

using namespace Orvanta::SceneManagement;

constexpr const char* kServer = "http://content.test";

// The title is derived from the version, so the text on the panel tells which issue it shows:
// News(3) gives "Issue 3". An empty image path stands for news without a picture.
NewsFile News(int version, std::string imagePath = "") {
  NewsFile news;
  news.version = version;
  news.title = "Issue " + std::to_string(version);
  news.message = "Fresh pages";
  news.imagePath = std::move(imagePath);
  return news;
}

// One application run after another over the same settings store and storage folder, each with
// a news panel and a second view; frames are 0.1 s long.
class NewsTest : public ::testing::Test {
 protected:
  NewsTest() {
    AssetBundleManager::ResetForTests();
    // This flag is class-wide as well, which is why the destructor resets SceneUtilities too.
    SceneUtilities::debugEnabled = true;
  }
  ~NewsTest() override {
    // The engine goes first, so that its components are destroyed while the class-wide state they
    // use is still in place.
    engine.reset();
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
  }

  // A new process: the registry comes back from the store, then `arrived` news comes in as the
  // start-up sequence hands it over (held when its version is higher).
  void Start(std::optional<NewsFile> arrived) {
    engine.reset();
    AssetBundleManager::ResetForTests();
    // Has to be set before LoadLocals, which reads the registry back from this store. That is how
    // the shown mark of an earlier run reaches the next one.
    AssetBundleManager::settingsStore = &store;
    AssetBundleManager::serverPath = kServer;
    AssetBundleManager::LoadLocals();
    // The comparison is strict. With version 3 held, another 3 is ignored and the held record
    // keeps its shown mark, while a 4 replaces it. With nothing held, whatever arrives is taken.
    if (arrived &&
        (!AssetBundleManager::newsFile || AssetBundleManager::newsFile->version < arrived->version))
      AssetBundleManager::UpdateNews(*arrived);
    // The services point at members of the fixture, and the storage path stays the same, so a new
    // engine finds the files and settings its predecessor left.
    engine =
        std::make_unique<engine::Engine>(platform::Services{.web = &web,
                                                            .settings = &store,
                                                            .imageCodec = &codec,
                                                            .persistentDataPath = storage.path()});
    BuildPanel();
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine->CreateGameObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  void BuildPanel() {
    engine::GameObject& panel = engine->CreateGameObject("News");
    // Panel and view both stay inactive until their references are wired, so neither component
    // becomes active with null fields.
    panel.SetActive(false);
    panel.AddComponent<engine::Canvas>();
    manager = panel.AddComponent<NewsFileManager>();
    manager->title = Child(panel, "Title").AddComponent<engine::RichText>();
    manager->message = Child(panel, "Message").AddComponent<engine::RichText>();
    engine::GameObject& area = Child(panel, "PictureArea");
    area.AddComponent<engine::LayoutElement>();
    engine::GameObject& picture = Child(area, "Picture");
    // The width of 300 is the number to remember: the square picture area is expected to take it
    // as its height. The view below uses 200 for the same purpose, so the two cannot be mixed up.
    engine::RectTransform::Of(picture).SetSizeDelta({300, 100});
    manager->image = picture.AddComponent<engine::Image>();
    // The placeholder is a sibling of the picture inside the area. A loaded picture removes the
    // placeholder alone, whereas news without a picture removes the area with both.
    manager->temp_image = Child(area, "Placeholder").AddComponent<engine::Image>();

    engine::GameObject& view = engine->CreateGameObject("View");
    view.SetActive(false);
    reader = view.AddComponent<NewsFileReader>();
    reader->title = Child(view, "Title").AddComponent<engine::RichText>();
    reader->message = Child(view, "Message").AddComponent<engine::RichText>();
    engine::GameObject& viewArea = Child(view, "PictureArea");
    viewArea.AddComponent<engine::LayoutElement>();
    engine::GameObject& viewPicture = Child(viewArea, "Picture");
    engine::RectTransform::Of(viewPicture).SetSizeDelta({200, 100});
    reader->image = viewPicture.AddComponent<engine::Image>();
    // The view is switched on before the panel, so the reader is already active when the manager
    // that fills it starts.
    view.SetActive(true);
    panel.SetActive(true);
  }
  // Five frames are half a second of engine time, well inside the two seconds that the panel waits
  // for news.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      web.Poll();
      engine->Tick(0.1);
    }
  }
  // Reads the canvas's enabled flag and not the object's active state, since a panel that is not
  // shown is still filled with the news.
  bool PanelShown() const { return manager->GetComponent<engine::Canvas>()->enabled(); }
  void ServePicture(const std::string& path, int width, int height) {
    auto png = codec.EncodePng({width, height, std::vector<std::uint8_t>(width * height * 4, 99)});
    web.SetResponse(std::string(kServer) + "/" + path,
                    {.body = std::string(png.Value().begin(), png.Value().end())});
  }
  std::string Url(const std::string& path) const { return std::string(kServer) + "/" + path; }

  // One sink collects the lines of all runs in a test and is not cleared by Start, so a check that
  // a line is absent has to come before the run that writes it.
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::FakeWebService web;
  platform::MemorySettingsStore store;
  platform::OpenCvImageCodec codec;
  testing_support::TemporaryFolder storage;
  // Declared after the services it points to, so it would be destroyed before them even without
  // the explicit reset.
  std::unique_ptr<engine::Engine> engine;
  NewsFileManager* manager = nullptr;
  NewsFileReader* reader = nullptr;
};

TEST_F(NewsTest, AVersionShowsOnceAndAHigherOneShowsAgain) {
  Start(News(3));
  Run(3);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(manager->title->text(), "Issue 3");
  EXPECT_EQ(manager->message->text(), "Fresh pages");
  // The panel marks the held news once it has shown it; the next start relies on this mark having
  // reached the store.
  EXPECT_TRUE(AssetBundleManager::newsFile->shown);

  Start(News(3));
  Run(3);
  EXPECT_FALSE(PanelShown());
  // Filled all the same.
  EXPECT_EQ(manager->title->text(), "Issue 3");

  Start(News(4));
  Run(3);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(manager->title->text(), "Issue 4");
  Start(News(4));
  Run(3);
  EXPECT_FALSE(PanelShown());
}

TEST_F(NewsTest, NewsWithoutAPictureRemovesThePictureAreaAndLeavesTheViewAlone) {
  Start(News(1));
  Run(3);
  EXPECT_EQ(engine->Find("News")->transform().Find("PictureArea"), nullptr);
  // The view is filled along with a picture. News without one leaves its title empty.
  EXPECT_EQ(reader->title->text(), "");
}

TEST_F(NewsTest, APictureIsFetchedOnceShownSquareAndMirroredInTheView) {
  ServePicture("News/issue.png", 64, 32);
  Start(News(1, "News/issue.png"));
  Run(5);
  ASSERT_TRUE(manager->image->sprite());
  EXPECT_EQ(manager->image->color, engine::Color::white());
  EXPECT_FALSE(engine->Find("News")->transform().Find("PictureArea/Placeholder"));
  // The served picture is 64 by 32, yet the area becomes 300 high: the height follows the width
  // set in BuildPanel, not the picture's proportions.
  EXPECT_FLOAT_EQ(
      manager->image->gameObject().parent()->GetComponent<engine::LayoutElement>()->minHeight(),
      300);
  EXPECT_EQ(reader->title->text(), "Issue 1");
  EXPECT_EQ(reader->message->text(), "Fresh pages");
  // The view receives the manager's sprite and does not load one of its own.
  EXPECT_EQ(reader->image->sprite(), manager->image->sprite());
  auto* viewLayout = reader->image->gameObject().parent()->GetComponent<engine::LayoutElement>();
  EXPECT_FLOAT_EQ(viewLayout->preferredHeight(), 200);
  EXPECT_FLOAT_EQ(viewLayout->minHeight(), 200);

  // The stored picture is used on the next start without a request.
  Start(News(1, "News/issue.png"));
  Run(5);
  EXPECT_TRUE(manager->image->sprite());
  // The fake service outlives Start, so this single request is the total of both runs.
  EXPECT_EQ(web.RequestCount(Url("News/issue.png")), 1u);
}

TEST_F(NewsTest, AFailedPictureKeepsThePlaceholderAndStillAnnounces) {
  // Raised in each pass, because news of an equal version would not replace what the first pass
  // left in the store.
  int version = 0;
  // The first path has no scripted answer, so its request fails. The second leads out of the
  // storage folder and must be refused before a request is made.
  for (const std::string path : {"News/missing.png", "../outside.png"}) {
    SCOPED_TRACE(path);
    Start(News(++version, path));
    Run(5);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "Could not download news image at path \"" + path + "\"!"));
    EXPECT_TRUE(engine->Find("News")->transform().Find("PictureArea/Placeholder"));
    // Unlike news without a picture, news whose picture failed still reaches the view.
    EXPECT_EQ(reader->title->text(), "Issue " + std::to_string(version));
  }
  EXPECT_EQ(web.RequestCount(Url("../outside.png")), 0u);
}

TEST_F(NewsTest, ThePanelWaitsTwoSecondsForTheNews) {
  struct Case {
    int framesBefore;
    bool shown;
  };
  // At a tenth of a second per frame, 15 frames are 1.5 s, before the limit, and 22 are 2.2 s,
  // after it. The order matters: the log is shared, so the case that expects no "No news file."
  // line has to run first.
  for (const Case c : {Case{15, true}, Case{22, false}}) {
    SCOPED_TRACE(c.framesBefore);
    // Emptied so that the second pass does not load the news saved in the first.
    store = {};
    Start(std::nullopt);
    Run(c.framesBefore);
    AssetBundleManager::UpdateNews(News(1));
    Run(2);
    EXPECT_EQ(manager->title->text() == "Issue 1", c.shown);
    EXPECT_EQ(log->Contains("No news file."), !c.shown);
  }
}

// Whatever the server says, the news arrives as not shown, so the scene's panel shows it.
TEST_F(NewsTest, TheLoaderFetchesNewsFromItsOwnServerAsNotShown) {
  // The loader works in two steps: this document names the path of the next one, which is looked
  // up on the same server.
  web.SetResponse(Url("InitFile.json"), {.body = R"({"pathToNewsFile": "news.json"})"});
  web.SetResponse(Url("news.json"), {.body = R"({"version": 2, "title": "Hi", "shown": true})"});
  Start(std::nullopt);
  auto* loader = engine->CreateGameObject("Loader").AddComponent<NewsFileLoader>();
  // Set after the component is added but before the first tick. The four frames that follow must
  // cover both requests and the panel's reaction, and stay within its two-second wait.
  loader->serverPath = kServer;
  Run(4);
  ASSERT_TRUE(AssetBundleManager::newsFile);
  EXPECT_EQ(AssetBundleManager::newsFile->title, "Hi");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(manager->title->text(), "Hi");
  EXPECT_EQ(AssetBundleManager::serverPath, kServer);
}

TEST_F(NewsTest, TheLoadersFailuresLeaveTheNewsAlone) {
  Start(std::nullopt);
  auto* loader = engine->CreateGameObject("Loader").AddComponent<NewsFileLoader>();
  loader->serverPath = kServer;
  // No answer is scripted at this point, so the first of the two requests fails.
  Run(4);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "Error getting initFile from " + Url("InitFile.json") + ": "));
  web.SetResponse(Url("InitFile.json"), {.body = R"({"pathToNewsFile": "news.json"})"});
  // Start destroys the previous engine and its loader, so the pointer has to be taken anew from
  // the new scene. Now the first document arrives and the news itself is what fails.
  Start(std::nullopt);
  loader = engine->CreateGameObject("Loader").AddComponent<NewsFileLoader>();
  loader->serverPath = kServer;
  Run(4);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "Error getting newsFile from " + Url("news.json") + ": "));
  // Neither failure may leave a record behind, not even an empty one.
  EXPECT_FALSE(AssetBundleManager::newsFile);
}

}  // namespace
