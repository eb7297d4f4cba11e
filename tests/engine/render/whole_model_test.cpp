/*
 * Checks that a WholeModel turns the nodes of a model asset into a tree of posed objects and moves
 * them by its chosen animation. TwoNodeModel builds the asset in memory, so no importer or file
 * takes part. Place must tick the engine once, because the component makes its objects when it
 * starts; the tests then set a time with Sample and read the transforms back.
 */
#include "engine/render/whole_model.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "platform/capture_log_sink.h"

namespace engine {
namespace {

using platform::ImportedChannel;

// Root (at x 1) > Child (at y 2, turned 90 degrees about y, drawing meshes 0 and 1); Root's
// first animation moves it from z 0 to z 4 over 2 s, its second holds the child's scale at 1
// then jumps to 3 at 1 s.
std::shared_ptr<ModelAsset> TwoNodeModel() {
  auto model = std::make_shared<ModelAsset>();
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  model->nodes = {{.name = "Root", .translation = {1, 0, 0}},
                  {.name = "Child",
                   .parent = 0,
                   .translation = {0, 2, 0},
                   .rotation = {turn.x, turn.y, turn.z, turn.w},
                   .meshes = {0, 1}}};
  // Child names meshes 0 and 1, so both lists need two entries. The meshes stay empty, as the
  // tests compare pointers and draw nothing.
  for (int i = 0; i < 2; ++i) {
    model->meshes.push_back(std::make_shared<Mesh>());
    model->materials.push_back(std::make_shared<Material>("Unlit/Color"));
  }
  // A translation key replaces the whole position, so both Slide keys repeat the x of 1 that Root
  // already has.
  model->animations = {{.name = "Slide",
                        .channels = {{.node = 0,
                                      .path = ImportedChannel::Path::Translation,
                                      .times = {0, 2},
                                      .values = {{1, 0, 0, 0}, {1, 0, 4, 0}}}}},
                       {.name = "Grow",
                        .channels = {{.node = 1,
                                      .path = ImportedChannel::Path::Scale,
                                      .step = true,
                                      .times = {0, 1, 2},
                                      .values = {{1, 1, 1, 0}, {3, 3, 3, 0}, {3, 3, 3, 0}}}}}};
  return model;
}

class WholeModelTest : public ::testing::Test {
 protected:
  WholeModel& Place(std::shared_ptr<ModelAsset> model, int animation = 0) {
    auto* whole = engine.CreateGameObject("Model").AddComponent<WholeModel>();
    whole->model = std::move(model);
    whole->animation = animation;
    engine.Tick(1.0 / 60);  // it starts
    return *whole;
  }

  // Members are built in this order and destroyed in reverse, so the capture is in place for the
  // engine's whole life.
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped{log};
  Engine engine;
};

TEST_F(WholeModelTest, MakesAnObjectPerNodePosedAsTheHierarchySays) {
  const auto model = TwoNodeModel();
  WholeModel& whole = Place(model);
  ASSERT_EQ(whole.nodeTransforms().size(), 2u);
  whole.Sample(0);  // the animation's start is the file's pose
  Transform& root = *whole.nodeTransforms()[0];
  Transform& child = *whole.nodeTransforms()[1];
  EXPECT_EQ(root.parent(), &whole.transform());
  EXPECT_EQ(child.parent(), &root);
  EXPECT_EQ(child.gameObject().name(), "Child");
  EXPECT_EQ(root.localPosition(), Vector3(1, 0, 0));
  // Root is not turned, so the offsets add up: (1, 0, 0) + (0, 2, 0). The quarter turn about y
  // then takes the x axis to -z.
  EXPECT_LT((child.position() - Vector3(1, 2, 0)).Magnitude(), 1e-5f);
  EXPECT_LT((child.rotation() * Vector3(1, 0, 0) - Vector3(0, 0, -1)).Magnitude(), 1e-5f);
  // A renderer draws one mesh: the node's second mesh hangs on an object of its own.
  EXPECT_EQ(child.gameObject().GetComponent<MeshFilter>()->sharedMesh, model->meshes[0]);
  ASSERT_EQ(child.childCount(), 1);
  const GameObject& second = child.GetChild(0)->gameObject();
  EXPECT_EQ(second.GetComponent<MeshFilter>()->sharedMesh, model->meshes[1]);
  EXPECT_EQ(second.GetComponent<MeshRenderer>()->sharedMaterial(), model->materials[1]);
}

TEST_F(WholeModelTest, PlaysItsAnimationLoopingAndAsItsKeysInterpolate) {
  WholeModel& slide = Place(TwoNodeModel());
  Transform& root = *slide.nodeTransforms()[0];
  const struct {
    double seconds;
    float z;
  } keys[] = {{0, 0}, {0.5, 1}, {1.5, 3}, {2.5, 1}};
  // Slide covers 4 units in 2 s, so 0.5 s gives 1 and 1.5 s gives 3; 2.5 s wraps round to 0.5 s
  // and gives 1 again.
  for (const auto& key : keys) {
    slide.Sample(key.seconds);
    EXPECT_NEAR(root.localPosition().z, key.z, 1e-5f) << key.seconds;
  }
  // Frames advance it by their time.
  slide.Sample(0);
  // 30 frames of 1/60 s make 0.5 s, so z is about 1. One frame moves it 0.033, so the tolerance
  // allows three frames.
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  EXPECT_NEAR(root.localPosition().z, 1.0f, 0.1f);

  WholeModel& grow = Place(TwoNodeModel(), 1);
  Transform& child = *grow.nodeTransforms()[1];
  // Interpolating linearly would give a scale of about 2.98 here.
  grow.Sample(0.99);
  EXPECT_EQ(child.localScale(), Vector3(1, 1, 1)) << "a step key holds";
  grow.Sample(1.0);
  EXPECT_EQ(child.localScale(), Vector3(3, 3, 3));
}

TEST_F(WholeModelTest, WithoutAModelItSaysSoAndMakesNothing) {
  WholeModel& whole = Place(nullptr);
  // The failure is a logged error and an empty list, not a crash.
  EXPECT_TRUE(whole.nodeTransforms().empty());
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "WholeModel on Model has no model"));
}

}  // namespace
}  // namespace engine
