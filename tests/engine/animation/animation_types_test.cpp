/*
 * Checks how the Animator component works with scene files and reflection: its controller is given
 * as JSON text inside the scene's JSON, its trigger is called by name as an operation, and copies
 * keep the controller. Each test registers the types, loads a scene by name and looks at the
 * animator of the resulting object. LoadSceneNow returns an error text, and an empty one means the
 * scene was loaded.
 */
#include "engine/animation/animation_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "engine/reflection/type_registry.h"
#include "engine/scene_file/scene_file_reader.h"
#include "platform/capture_log_sink.h"

namespace {

using namespace engine;

// A loader whose animator comes with its controller inline, and an object whose start operation
// is the animator's trigger (as a button's click would call it).
constexpr const char* kLoader = R"({"objects": [
  {"name": "Loader", "components": [{"type": "Animator", "fields": {"speed": 2, "controller":
    "{\"parameters\": [{\"name\": \"start\", \"type\": \"trigger\"}], \"states\": [{\"name\": \"Idle\", \"loop\": true}, {\"name\": \"FadeOut\", \"length\": 1}], \"transitions\": [{\"from\": \"*\", \"to\": \"FadeOut\", \"conditions\": [{\"parameter\": \"start\", \"mode\": \"if\"}]}]}"
  }}]}
]})";

class AnimationTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is one instance for the whole process, and scene files name components by type,
    // so registration has to come before the first load.
    RegisterAnimationTypes(TypeRegistry::Instance());
    engine.scenes().Register("Loader", [](Engine& e, Scene& scene) {
      return BuildSceneFromJson(e, scene, kLoader, "loader.json");
    });
  }

  Engine engine;
};

TEST_F(AnimationTypesTest, SceneFilesGiveTheControllerInline) {
  ASSERT_EQ(engine.scenes().LoadSceneNow("Loader"), "");
  auto* animator = engine.Find("Loader")->GetComponent<Animator>();
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->speed, 2.f);

  const OperationInfo* trigger =
      TypeRegistry::Instance().Find("Animator")->FindOperation("SetTrigger");
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->Invoke(*animator, std::string("start")));
  // The first frame uses the trigger and enters FadeOut at 0. The second adds 0.25 s * speed 2 /
  // length 1 = 0.5.
  engine.RunFrames(2, 0.25);

  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(state.IsName("FadeOut"));
  EXPECT_FLOAT_EQ(state.normalizedTime, 0.5f);  // one frame in FadeOut at speed 2
}

TEST_F(AnimationTypesTest, CopiesPlayTheSameController) {
  ASSERT_EQ(engine.scenes().LoadSceneNow("Loader"), "");
  GameObject& copy = Instantiate(*engine.Find("Loader"));
  auto* animator = copy.GetComponent<Animator>();
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->runtimeAnimatorController()->states.size(), 2u);
  // The inline controller names no default state, so the first in its list, Idle, is where the
  // copy starts.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTypesTest, ABrokenControllerInASceneFileIsLogged) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(sink);
  engine.scenes().Register("Broken", [](Engine& e, Scene& scene) {
    return BuildSceneFromJson(e, scene, R"({"objects": [{"name": "A", "components": [
      {"type": "Animator", "fields": {"controller": "{\"states\": [{\"name\": \"X\"}], \"defaultState\": \"Y\"}"}}]}]})",
                              "broken.json");
  });

  // A bad controller does not fail the scene: the load returns no error, the object exists, and
  // the problem appears only in the log and as a null controller.
  EXPECT_EQ(engine.scenes().LoadSceneNow("Broken"), "");
  EXPECT_TRUE(
      sink->Contains(platform::LogLevel::Error,
                     "Animator on 'A': animator controller: defaultState: no state named 'Y'"));
  EXPECT_EQ(engine.Find("A")->GetComponent<Animator>()->runtimeAnimatorController(), nullptr);
}

}  // namespace
