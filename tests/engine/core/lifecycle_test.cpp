/*
 * Pins down when component hooks run, and in what order, across frames, activation, destruction
 * and scene loads. Most tests attach HookRecorder components that write to one journal, act on the
 * engine and compare the journal with an exact sequence. Awake, OnEnable and OnDisable run inside
 * the call that causes them, whereas Start, the updates and deferred destruction need a Tick. The
 * remaining tests cover references to destroyed objects, failed loads and component searches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/hook_recorder.h"
#include "engine/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine_test::HookRecorder;
using ::testing::ElementsAreArray;

struct LifecycleCase {
  const char* name;
  // Runs against a fresh engine with a parent "p" and a child "c", each carrying a recorder
  // (labels "P" and "C"), after one settled frame and a cleared journal.
  std::function<void(Engine&, GameObject& parent, GameObject& child)> act;
  // The complete journal after `act`, in order; an extra hook fails the case as much as a missing
  // one.
  std::vector<std::string> expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject& parent = engine.CreateGameObject("p");
  GameObject& child = engine.CreateGameObject("c");
  child.transform().SetParent(&parent.transform());
  // The parent's recorder is added first and so enabled first, which is why P comes before C in
  // the update order.
  parent.AddComponent<HookRecorder>(journal, "P");
  child.AddComponent<HookRecorder>(journal, "C");
  // Gets Awake, OnEnable and Start out of the way, so that the journal holds only what the case
  // itself causes.
  engine.Tick(0.1);
  journal.clear();

  GetParam().act(engine, parent, child);
  EXPECT_THAT(journal, ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleOrder,
    ::testing::Values(LifecycleCase{"a_frame_updates_in_enable_order",
                                    [](Engine& e, GameObject&, GameObject&) { e.Tick(0.1); },
                                    {"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
                      LifecycleCase{"deactivating_the_parent_disables_the_subtree",
                                    [](Engine& e, GameObject& p, GameObject&) {
                                      // Both components are disabled at once, parent first. The
                                      // tick adds nothing, which shows that neither is updated any
                                      // more.
                                      p.SetActive(false);
                                      e.Tick(0.1);
                                    },
                                    {"P.OnDisable", "C.OnDisable"}},
                      LifecycleCase{"reactivating_enables_again_without_a_second_start",
                                    [](Engine& e, GameObject& p, GameObject&) {
                                      p.SetActive(false);
                                      // Start is absent from the expected hooks because both
                                      // components had theirs in the settling frame; it runs once
                                      // in a component's life, not once per enabling.
                                      p.SetActive(true);
                                      e.Tick(0.1);
                                    },
                                    {"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable",
                                     "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
                      LifecycleCase{
                          "an_inactive_child_stays_off_when_its_parent_returns",
                          [](Engine& e, GameObject& p, GameObject& c) {
                            // The child is switched off by itself first. Deactivating the parent
                            // then does not disable it a second time, and reactivating the parent
                            // does not bring it back.
                            c.SetActive(false);
                            p.SetActive(false);
                            p.SetActive(true);
                            e.Tick(0.1);
                          },
                          {"C.OnDisable", "P.OnDisable", "P.OnEnable", "P.Update", "P.LateUpdate"}},
                      LifecycleCase{"disabling_a_component_stops_its_updates_only",
                                    [](Engine& e, GameObject&, GameObject& c) {
                                      // Only this component goes quiet; its object stays active
                                      // and the parent's recorder runs on.
                                      c.GetComponent<HookRecorder>()->SetEnabled(false);
                                      e.Tick(0.1);
                                    },
                                    {"C.OnDisable", "P.Update", "P.LateUpdate"}},
                      LifecycleCase{"destroy_waits_for_the_end_of_the_frame",
                                    [](Engine& e, GameObject& p, GameObject&) {
                                      // Destroy only marks the tree, so both objects still get the
                                      // whole frame. At its end every OnDisable runs before the
                                      // first OnDestroy, and the second tick shows that nothing
                                      // follows.
                                      e.Destroy(&p);
                                      e.Tick(0.1);
                                      e.Tick(0.1);
                                    },
                                    {"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate",
                                     "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
                      LifecycleCase{"destroying_one_component_leaves_the_object",
                                    [](Engine& e, GameObject& p, GameObject&) {
                                      // The component also finishes its frame before it goes. The
                                      // child's recorder gets no teardown hooks, since the object
                                      // and its subtree stay.
                                      e.Destroy(p.GetComponent<HookRecorder>());
                                      e.Tick(0.1);
                                    },
                                    {"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate",
                                     "P.OnDisable", "P.OnDestroy"}},
                      LifecycleCase{"destroying_an_inactive_object_runs_only_destroy_hooks",
                                    [](Engine& e, GameObject& p, GameObject&) {
                                      p.SetActive(false);
                                      // Both OnDisable entries come from SetActive above.
                                      // Destroying adds just the OnDestroy pair, and does so
                                      // without waiting for a tick.
                                      e.DestroyImmediate(&p);
                                    },
                                    {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, AwakeAndEnableAtOnceStartBeforeTheFirstUpdate) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject& o = engine.CreateGameObject("o");
  // On an active object, Awake and OnEnable have run by the time AddComponent returns. Start is
  // left to the next tick, which gives the caller time to set the component up.
  o.AddComponent<HookRecorder>(journal, "A");
  EXPECT_THAT(journal, ElementsAreArray({"A.Awake", "A.OnEnable"}));
  engine.Tick(0.1);
  EXPECT_THAT(journal,
              ElementsAreArray({"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectWaitsForActivationToAwake) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject& o = engine.CreateGameObject("o");
  o.SetActive(false);
  o.AddComponent<HookRecorder>(journal, "A");
  // A whole frame passes without a single hook, as even Awake waits for the object to become
  // active.
  engine.Tick(0.1);
  EXPECT_TRUE(journal.empty());
  o.SetActive(true);
  EXPECT_THAT(journal, ElementsAreArray({"A.Awake", "A.OnEnable"}));
}

TEST(Lifecycle, NeverAwokenComponentGetsNoDestroyHook) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject& o = engine.CreateGameObject("o");
  o.SetActive(false);
  o.AddComponent<HookRecorder>(journal, "A");
  // OnDestroy is the counterpart of Awake, so a component that never awoke is removed silently.
  engine.Destroy(&o);
  engine.Tick(0.1);
  EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, DisabledBeforeStartStartsWhenEnabledAgain) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject& o = engine.CreateGameObject("o");
  auto* r = o.AddComponent<HookRecorder>(journal, "A");
  // Disabled before its first tick, the component still owes a Start. The next tick does not run
  // it, and the first tick after enabling does, ahead of Update.
  r->SetEnabled(false);
  engine.Tick(0.1);
  r->SetEnabled(true);
  engine.Tick(0.1);
  EXPECT_THAT(journal, ElementsAreArray({"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable",
                                         "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST(Lifecycle, RefsSeeDestroyedObjectsAsNull) {
  Engine engine;
  GameObject& o = engine.CreateGameObject("o");
  engine::Ref<GameObject> ref(&o);
  // The transform goes with its object, so a reference to it must turn null as well.
  engine::Ref<engine::Transform> transform(&o.transform());
  engine.Destroy(&o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  // Marked for destruction but still alive. The plain reference `o` must not be used after the
  // Tick below, whereas a Ref can still be tested.
  EXPECT_TRUE(o.IsDestroying());
  engine.Tick(0.1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(transform);
}

TEST(SceneManagement, LoadReplacesScenesButKeepsPersistentObjects) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  int builds = 0;
  engine.scenes().Register("First", [&](Engine& e, engine::Scene&) {
    ++builds;
    auto& keeper = e.CreateGameObject("keeper");
    keeper.AddComponent<HookRecorder>(journal, "K");
    e.CreateGameObject("plain").AddComponent<HookRecorder>(journal, "X");
    return std::string();
  });
  engine.scenes().Register("Second", [&](Engine& e, engine::Scene&) {
    e.CreateGameObject("second").AddComponent<HookRecorder>(journal, "S");
    return std::string();
  });

  // An empty string means the load succeeded; the scene is built and its hooks have run when the
  // call returns.
  ASSERT_EQ(engine.scenes().LoadSceneNow("First"), "");
  // Hooks run only once the whole scene exists.
  EXPECT_THAT(journal, ElementsAreArray({"K.Awake", "K.OnEnable", "X.Awake", "X.OnEnable"}));
  // Has to happen before the next load, which removes whatever was not marked this way.
  engine.scenes().DontDestroyOnLoad(*engine.Find("keeper"));
  engine.Tick(0.1);
  journal.clear();

  // Only queues the load. The first scene stays active and its objects get one more full frame.
  auto op = engine.scenes().LoadSceneAsync("Second");
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().GetActiveScene().name(), "First");
  engine.Tick(0.1);  // the load completes at the end of the next frame
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "");
  EXPECT_EQ(engine.scenes().GetActiveScene().name(), "Second");
  // The old scene is torn down before the new one awakes. K has no teardown hooks because it was
  // kept, and S has no Start yet because it arrived after this frame's updates.
  EXPECT_THAT(journal, ElementsAreArray({"K.Update", "X.Update", "K.LateUpdate", "X.LateUpdate",
                                         "X.OnDisable", "X.OnDestroy", "S.Awake", "S.OnEnable"}));
  EXPECT_NE(engine.Find("keeper"), nullptr);
  EXPECT_EQ(engine.Find("plain"), nullptr);
  // Indexes count from 0 in the order of registration, so the second scene has 1.
  EXPECT_EQ(engine.scenes().BuildIndexOf("Second"), 1);
  // Neither registering a scene nor loading a different one runs the first scene's builder again.
  EXPECT_EQ(builds, 1);
}

TEST(SceneManagement, UnknownSceneFailsTheOperation) {
  Engine engine;
  auto op = engine.scenes().LoadSceneAsync("Nowhere");
  // An unknown name fails on the spot, so the operation is done without a tick and its error names
  // the scene.
  EXPECT_TRUE(op->isDone());
  EXPECT_THAT(op->error(), ::testing::HasSubstr("Nowhere"));
}

TEST(Queries, FindAtOrAboveBelowAndInScenes) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject& root = engine.CreateGameObject("root");
  GameObject& mid = engine.CreateGameObject("mid");
  GameObject& leaf = engine.CreateGameObject("leaf");
  mid.transform().SetParent(&root.transform());
  leaf.transform().SetParent(&mid.transform());
  auto* top = root.AddComponent<HookRecorder>(journal, "R");
  auto* bottom = leaf.AddComponent<HookRecorder>(journal, "L");

  EXPECT_EQ(leaf.GetComponentInParent<HookRecorder>(), bottom);
  // The search upwards begins at the object itself, which is why the leaf finds its own recorder.
  // The middle object has none and goes on to the root.
  EXPECT_EQ(mid.GetComponentInParent<HookRecorder>(), top);
  EXPECT_EQ(mid.GetComponentInChildren<HookRecorder>(), bottom);
  EXPECT_EQ(root.GetComponentsInChildren<HookRecorder>().size(), 2u);
  EXPECT_EQ(engine.FindObjectOfType<HookRecorder>(), top);

  leaf.SetActive(false);
  // Inactive objects are skipped unless the argument is true. The middle object is active, but the
  // only recorder below it is on the inactive leaf.
  EXPECT_EQ(mid.GetComponentInChildren<HookRecorder>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<HookRecorder>(true), bottom);
  EXPECT_EQ(engine.FindObjectsOfType<HookRecorder>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<HookRecorder>(true).size(), 2u);
  // The path starts below the root and leaves out the root's own name. Unlike the component
  // searches, it finds an inactive object without being asked to.
  EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
  EXPECT_EQ(leaf.transform().GetSiblingIndex(), 0);
}

}  // namespace
