/*
 * Stores dataset descriptions in static state, lets a TargetManager run one engine frame, and
 * compares the object tree it built with those descriptions. The stored list, the descriptions and
 * any chosen module have to be in place before the manager starts, because the expectations read
 * the tree right after that frame. Objects are looked up by slash-separated path, and captured log
 * lines and web requests show what was skipped or read. The last two tests store no dataset and
 * exercise the manager's limit on live video players instead.
 */
#include "tracking/targets/target_manager.h"

#include <gtest/gtest.h>

#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/module_choice.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "tracking/image_targets/multi_target_part_controller.h"
#include "tracking/listeners/base_event_listener.h"
#include "tracking/targets/video_player_holder.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

using namespace Orvanta::SceneManagement;

// Plays nothing: it writes its own destruction into the journal, so a test can see when the
// manager lets go of a player. It is a component so that it can sit on a game object like a real
// one.
class FakeVideoController : public engine::Component, public VideoPlayerHolder {
 public:
  FakeVideoController(std::vector<std::string>& journal, std::string name)
      : Component(false), journal_(journal), name_(std::move(name)) {}
  void DestroyPlayer() override { journal_.push_back("destroyed " + name_); }

 private:
  // Shared by reference with the test, which adds its own entries, so destructions and additions
  // end up in one sequence whose order can be compared.
  std::vector<std::string>& journal_;
  std::string name_;
};

// The defaults are an untouched placement: origin, identity rotation in x, y, z, w order, and
// scale one. Name comes before path here and both are strings, so swapped arguments would still
// compile.
ImageTargetInfo Picture(std::string name, std::string path, float size,
                        std::array<float, 3> position = {},
                        std::array<float, 4> rotation = {0, 0, 0, 1},
                        std::array<float, 3> scale = {1, 1, 1}) {
  // Designated initializers must follow the declaration order of the struct, hence path before
  // name, unlike the parameters.
  return {.path = std::move(path),
          .name = std::move(name),
          .size = size,
          .position = position,
          .rotation = rotation,
          .scale = scale};
}

class TargetManagerTest : public TrackingWorld {
 protected:
  TargetManagerTest() {
    // This state is static and outlives a test, so it is cleared on both sides of each one;
    // otherwise a stored dataset could leak into the next test.
    AssetBundleManager::ResetForTests();
    SceneUtilities::debugEnabled = true;
    // Instantiating the template copies registered component types only.
    engine::RegisterRenderTypes(engine::TypeRegistry::Instance());
  }
  ~TargetManagerTest() override {
    // The engine belongs to the base class and would otherwise be destroyed after this body.
    // Dropping it first tears the scene down while the static state is still there.
    engine.reset();
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
  }

  // The list of names to load and the stored descriptions are separate inputs, so a test can list
  // a dataset that has no description. Call it before StartManager.
  void Store(const std::vector<std::string>& loaded, const std::vector<DataSetInfo>& datasets) {
    InitFile init;
    init.pathsToLoadedDatasets = loaded;
    AssetBundleManager::initFile = init;
    for (const auto& dataset : datasets)
      AssetBundleManager::AddDataSetInfoContainer(dataset.datasetName, dataset);
  }
  // The scene: an image tracker, and the manager with a content-loader template holding a
  // renderer and a light, inactive as templates wait in a scene.
  TargetManager& StartManager() {
    MakeEngine();
    Tracker();
    engine::GameObject& slot = engine->CreateGameObject("ContentLoader");
    slot.AddComponent<engine::MeshRenderer>();
    slot.AddComponent<engine::Light>();
    // A non-zero offset lets a test tell that the copy kept the template's placement.
    slot.transform().SetLocalPosition({0, 0.1f, 0});
    slot.SetActive(false);
    auto* manager = engine->CreateGameObject("TargetManager").AddComponent<TargetManager>();
    // Has to be set before the frame below, in which the manager builds its targets.
    manager->contentLoader = &slot;
    engine->RunFrames(1, kFrame);
    return *manager;
  }
  // Splits at the first slash: "magazine/Cover/content" gives the root "magazine" and the child
  // path "Cover/content". A path without a slash names the root itself. The result is null when
  // either lookup fails, so check it before use.
  engine::GameObject* At(const std::string& path) {
    const auto slash = path.find('/');
    engine::GameObject* root = engine->Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* child = root->transform().Find(path.substr(slash + 1));
    return child ? &child->gameObject() : nullptr;
  }
};

// Covers both target shapes: one picture, and three pictures with their own placement. The cover
// path uses backslashes on purpose, as the test expects forward slashes in the result. The middle
// picture is turned 90 degrees about y, since sin 45° = cos 45° = 0.7071068.
const DataSetInfo kMagazine{
    .datasetName = "Magazine",
    .dataset = {.targets = {{.name = "Cover",
                             .images = {Picture("cover", "Images\\Magazine\\cover.jpg", 0.3f)},
                             .autoLoadContent = true},
                            {.name = "Triptych",
                             .images = {Picture("left", "Images/left.jpg", 0.2f, {-0.25f, 0, 0}),
                                        Picture("middle", "Images/middle.jpg", 0.3f, {0, 0, 0},
                                                {0, 0.7071068f, 0, 0.7071068f}),
                                        Picture("right", "Images/right.jpg", 0.4f, {0.25f, 0, 0},
                                                {0, 0, 0, 1}, {2, 2, 2})}}}}};

TEST_F(TargetManagerTest, EachTargetGetsAListenerContentWithTheTemplateAndItsPictureComponents) {
  Store({"Magazine"}, {kMagazine});
  StartManager();

  ASSERT_NE(At("magazine"), nullptr) << "the dataset root is named in lower case";
  engine::GameObject* cover = At("magazine/Cover");
  ASSERT_NE(cover, nullptr);
  auto* listener = cover->GetComponent<BaseEventListener>();
  auto* controller = cover->GetComponent<ImageTargetController>();
  ASSERT_NE(listener, nullptr);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(listener->autoLoadContent);
  EXPECT_EQ(listener->content.get(), At("magazine/Cover/content"));
  EXPECT_EQ(listener->controllerList.size(), 1u);
  EXPECT_EQ(controller->TargetName, "Cover");
  EXPECT_EQ(controller->TargetPath, storage.path().string() + "/Images/Magazine/cover.jpg");
  EXPECT_EQ(controller->Type, ImageTargetController::PathType::Absolute);
  EXPECT_EQ(controller->TargetSize, 1) << "a single picture's own size is not used";
  EXPECT_EQ(controller->ImageTracker.get(), tracker);
  EXPECT_TRUE(log->Contains("Looking for file Images/Magazine/cover.jpg at path " +
                            controller->TargetPath));

  engine::GameObject* slot = At("magazine/Cover/content/ContentLoader(Clone)");
  ASSERT_NE(slot, nullptr);
  // The template is inactive, yet its copy has to be active; hiding is done by disabling the
  // renderer and light, checked below.
  EXPECT_TRUE(slot->activeInHierarchy());
  EXPECT_NEAR(slot->transform().localPosition().y, 0.1f, 1e-6) << "the template's own placement";
  EXPECT_FALSE(slot->GetComponent<engine::MeshRenderer>()->enabled()) << "hidden until found";
  EXPECT_FALSE(slot->GetComponent<engine::Light>()->enabled());

  engine::GameObject* triptych = At("magazine/Triptych");
  ASSERT_NE(triptych, nullptr);
  // With several pictures the controllers sit on child objects, one per picture, and the target
  // itself carries just the listener that collects them.
  EXPECT_EQ(triptych->GetComponent<ImageTargetController>(), nullptr);
  ASSERT_NE(At("magazine/Triptych/content"), nullptr);
  EXPECT_EQ(triptych->GetComponent<BaseEventListener>()->controllerList.size(), 3u);
  auto* right = At("magazine/Triptych/right")->GetComponent<MultiTargetPartController>();
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->TargetName, "right");
  EXPECT_FLOAT_EQ(right->TargetSize, 0.4f);
  EXPECT_EQ(right->transform().localPosition(), engine::Vector3(0.25f, 0, 0));
  EXPECT_EQ(right->transform().localScale(), engine::Vector3(2, 2, 2));
  const auto turned = At("magazine/Triptych/middle")->transform().localRotation();
  EXPECT_NEAR(turned.y, 0.7071068f, 1e-6);
  EXPECT_NEAR(turned.w, 0.7071068f, 1e-6);
}

TEST_F(TargetManagerTest, ListedDatasetsWithoutADescriptionAreSkipped) {
  // The undescribed name comes first, so stopping at it instead of skipping it would lose Magazine
  // too.
  Store({"Missing", "Magazine"}, {kMagazine});
  StartManager();
  EXPECT_EQ(At("missing"), nullptr);
  EXPECT_NE(At("magazine/Cover"), nullptr);
  EXPECT_TRUE(log->Contains("No dataset description stored for Missing"));
}

TEST_F(TargetManagerTest, AModuleChosenToPlayIsTheOnlyOneBuiltAndOnlyOnce) {
  // Same targets under another name, so the root's name alone tells which dataset was built.
  DataSetInfo poster = kMagazine;
  poster.datasetName = "Poster";
  Store({"Magazine", "Poster"}, {kMagazine, poster});
  ModuleChoice::Choose("Poster");
  StartManager();
  EXPECT_NE(At("poster/Cover"), nullptr);
  EXPECT_EQ(At("magazine"), nullptr);
  EXPECT_EQ(ModuleChoice::Take(), std::nullopt) << "the next AR scene opens every module again";
}

TEST_F(TargetManagerTest, WithoutAStartUpDocumentNothingIsBuilt) {
  // Bypasses Store, leaving the start-up document as the reset left it: a description alone must
  // not be enough to build a dataset.
  AssetBundleManager::AddDataSetInfoContainer("Magazine", kMagazine);
  StartManager();
  EXPECT_EQ(At("magazine"), nullptr);
}

TEST_F(TargetManagerTest, ATargetWithoutPicturesCanNeverBeFound) {
  Store({"Empty"}, {{.datasetName = "Empty", .dataset = {.targets = {{.name = "Blank"}}}}});
  StartManager();
  engine::GameObject* blank = At("empty/Blank");
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->GetComponent<BaseEventListener>()->controllerList.empty());
  EXPECT_TRUE(blank->GetComponentsInChildren<ImageTargetController>().empty());
}

// Picture paths come from a server document: one that leads out of the storage folder is never
// read, for a single picture and for a part of a multi-picture target alike.
TEST_F(TargetManagerTest, PicturePathsLeadingOutOfTheStorageFolderAreNeverRead) {
  // Three ways out: climbing at once, an absolute path, and climbing after a valid folder. The
  // last goes one level down and three up, ending two above the storage folder.
  const std::vector<std::string> outside = {"../../outside.jpg", "/etc/hostname",
                                            "Images/../../../x.jpg"};
  DataSetInfo hostile{.datasetName = "Hostile"};
  for (std::size_t i = 0; i < outside.size(); ++i) {
    const std::string n = std::to_string(i);
    hostile.dataset.targets.push_back(
        {.name = "Single" + n, .images = {Picture("one", outside[i], 0.2f)}});
    // The good sibling shows that a refusal affects one picture and not the whole target.
    hostile.dataset.targets.push_back(
        {.name = "Pair" + n,
         .images = {Picture("bad", outside[i], 0.2f), Picture("good", "Images/good.png", 0.2f)}});
  }
  Store({"Hostile"}, {hostile});
  StartManager();
  // Further frames give the remaining controllers time to request their pictures, which the
  // request check at the end relies on.
  engine->RunFrames(3, kFrame);

  for (std::size_t i = 0; i < outside.size(); ++i) {
    SCOPED_TRACE(outside[i]);
    const std::string n = std::to_string(i);
    engine::GameObject* single = At("hostile/Single" + n);
    EXPECT_TRUE(single->GetComponentsInChildren<ImageTargetController>().empty());
    EXPECT_TRUE(single->GetComponent<BaseEventListener>()->controllerList.empty());
    ASSERT_NE(At("hostile/Pair" + n + "/bad"), nullptr) << "the part keeps its place in the tree";
    EXPECT_EQ(At("hostile/Pair" + n + "/bad")->GetComponent<MultiTargetPartController>(), nullptr);
    auto* good = At("hostile/Pair" + n + "/good")->GetComponent<MultiTargetPartController>();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->TargetPath, storage.path().string() + "/Images/good.png");
    EXPECT_EQ(At("hostile/Pair" + n)->GetComponent<BaseEventListener>()->controllerList.size(), 1u);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "\"" + outside[i] + "\" leads outside the storage folder"));
  }
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(web.requests().empty());
  for (const auto& request : web.requests())
    EXPECT_EQ(request.url, "file://" + storage.path().string() + "/Images/good.png");
}

TEST_F(TargetManagerTest, OnlyTheNewestPlayersStayAliveAndNumbersAreNeverReused) {
  TargetManager& manager = StartManager();
  std::vector<std::string> journal;
  std::vector<FakeVideoController*> players;
  for (int i = 0; i < 7; ++i) {
    players.push_back(engine->CreateGameObject("video").AddComponent<FakeVideoController>(
        journal, std::to_string(i)));
    manager.AddVideoPlayer(*players.back());
    journal.push_back("added " + std::to_string(i));
  }
  // "destroyed 0" stands before "added 5" because the old player goes inside AddVideoPlayer,
  // before the loop writes its entry. With five kept, number 5 pushes out 0 and number 6 pushes
  // out 1.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"added 0", "added 1", "added 2", "added 3", "added 4",
                                      "destroyed 0", "added 5", "destroyed 1", "added 6"}));
  EXPECT_EQ(manager.videoPlayers->size(), 5u);
  EXPECT_TRUE(log->Contains("Destroying videoPlayer number 1"));

  // A raised window names a number already gone: nothing more is destroyed.
  manager.videosToCache = 6;
  journal.clear();
  // This eighth addition gets number 7, and 7 - 6 = 1 was already destroyed when number 6 arrived.
  // The count becomes 8 because it follows additions, not live players.
  manager.AddVideoPlayer(*players[0]);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(manager.videosCount, 8);
}

TEST_F(TargetManagerTest, AListenerRaisesTheWindowOfLivePlayersAtStart) {
  TargetManager& manager = StartManager();
  auto* listener = engine->CreateGameObject("target").AddComponent<BaseEventListener>();
  listener->maxVideosToCache = 8;
  // Created after the larger one, so a plain overwrite in creation order would leave 3 rather than
  // 8.
  auto* smaller = engine->CreateGameObject("other").AddComponent<BaseEventListener>();
  smaller->maxVideosToCache = 3;
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(manager.videosToCache, 8);
}

}  // namespace
}  // namespace tracking_test
