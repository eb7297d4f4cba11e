#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/hook_recorder.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::Engine;
using engine::GameObject;

enum class Hook { Awake, OnEnable, Start };

// Runs `act` from one hook, once; the hooks that follow are journaled so a test sees what ran on
// after the action.
class ActsInHook : public engine::Component {
 public:
  ActsInHook(Hook hook, std::function<void(ActsInHook&)> act, std::vector<std::string>& journal)
      : hook_(hook), act_(std::move(act)), journal_(journal) {}

 protected:
  void Awake() override { Run(Hook::Awake, "Awake"); }
  void OnEnable() override { Run(Hook::OnEnable, "OnEnable"); }
  void Start() override { Run(Hook::Start, "Start"); }
  void Update() override { journal_.push_back("Update"); }

 private:
  void Run(Hook hook, const char* name) {
    journal_.push_back(name);
    if (hook == hook_) act_(*this);
  }
  Hook hook_;
  std::function<void(ActsInHook&)> act_;
  std::vector<std::string>& journal_;
};

struct ReentryCase {
  const char* name;
  Hook hook;
  std::function<void(ActsInHook&)> act;
  std::vector<std::string> expected;
};

class HookReentry : public ::testing::TestWithParam<ReentryCase> {};

// A hook that tears down its own object (directly, or by loading another scene) leaves the
// engine with nothing to touch: no further hooks, no access to the freed object.
TEST_P(HookReentry, AHookThatRemovesItsOwnObjectEndsItsPass) {
  std::vector<std::string> journal;
  Engine engine;
  engine.scenes().Register("Other", [](Engine& e, engine::Scene&) {
    e.CreateGameObject("other");
    return std::string();
  });
  engine::Ref<GameObject> first = &engine.CreateGameObject("first");
  first->AddComponent<ActsInHook>(GetParam().hook, GetParam().act, journal);
  engine.Tick(0.1);
  engine.Tick(0.1);
  EXPECT_FALSE(first);
  EXPECT_EQ(journal, GetParam().expected);
}

void DestroyOwnObject(ActsInHook& c) { c.engine().DestroyImmediate(&c.gameObject()); }
void LoadOtherScene(ActsInHook& c) { c.engine().scenes().LoadSceneNow("Other"); }

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, HookReentry,
    ::testing::Values(
        ReentryCase{"awake_destroys", Hook::Awake, DestroyOwnObject, {"Awake"}},
        ReentryCase{"on_enable_destroys", Hook::OnEnable, DestroyOwnObject, {"Awake", "OnEnable"}},
        ReentryCase{
            "start_destroys", Hook::Start, DestroyOwnObject, {"Awake", "OnEnable", "Start"}},
        ReentryCase{
            "start_loads_a_scene", Hook::Start, LoadOtherScene, {"Awake", "OnEnable", "Start"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene whose Awake loads another scene while it is still being let in: the newer load wins
// and the half-released scene is neither touched again nor announced.
TEST(HookReentryDuringLoad, AwakeThatLoadsASceneReplacesTheSceneBeingLoaded) {
  std::vector<std::string> journal;
  std::vector<std::string> announced;
  Engine engine;
  engine.scenes().Register("Boot", [&](Engine& e, engine::Scene&) {
    e.CreateGameObject("loader").AddComponent<ActsInHook>(Hook::Awake, LoadOtherScene, journal);
    e.CreateGameObject("later");
    return std::string();
  });
  engine.scenes().Register("Other", [](Engine& e, engine::Scene&) {
    e.CreateGameObject("other");
    return std::string();
  });
  engine.scenes().sceneLoaded.Add([&](engine::Scene& s) { announced.push_back(s.name()); });
  ASSERT_EQ(engine.scenes().LoadSceneNow("Boot"), "");
  EXPECT_EQ(engine.scenes().GetActiveScene().name(), "Other");
  EXPECT_EQ(announced, std::vector<std::string>{"Other"});
  EXPECT_EQ(engine.Find("later"), nullptr);
  EXPECT_NE(engine.Find("other"), nullptr);
  engine.Tick(0.1);
  EXPECT_EQ(journal, std::vector<std::string>{"Awake"});
}

}  // namespace

namespace {

using engine_test::HookRecorder;

// Destroys another object at once from its OnDisable or OnDestroy.
class DestroysInTeardown : public HookRecorder {
 public:
  DestroysInTeardown(std::vector<std::string>& journal, std::string label, bool fromDisable,
                     std::function<GameObject*()> victim)
      : HookRecorder(journal, std::move(label)), fromDisable_(fromDisable), victim_(victim) {}

 protected:
  void OnDisable() override {
    HookRecorder::OnDisable();
    if (fromDisable_) engine().DestroyImmediate(victim_());
  }
  void OnDestroy() override {
    HookRecorder::OnDestroy();
    if (!fromDisable_) engine().DestroyImmediate(victim_());
  }

 private:
  bool fromDisable_;
  std::function<GameObject*()> victim_;
};

struct TeardownCase {
  const char* name;
  bool fromDisable;
  bool victimIsRoot;  // else the child
  std::vector<std::string> expected;
};

class DestroyWalkReentry : public ::testing::TestWithParam<TeardownCase> {};

// Destroying a tree whose hooks destroy a part of that same tree at once: every hook runs once
// and nothing freed is touched.
TEST_P(DestroyWalkReentry, EachHookRunsOnce) {
  std::vector<std::string> journal;
  Engine engine;
  GameObject& root = engine.CreateGameObject("root");
  GameObject& child = engine.CreateGameObject("child");
  child.transform().SetParent(&root.transform());
  engine::Ref<GameObject> rootRef = &root;
  engine::Ref<GameObject> childRef = &child;
  const bool victimIsRoot = GetParam().victimIsRoot;
  child.AddComponent<DestroysInTeardown>(journal, "C", GetParam().fromDisable, [&] {
    return victimIsRoot ? rootRef.get() : childRef.get();
  });
  root.AddComponent<HookRecorder>(journal, "R");
  engine.Tick(0.1);
  journal.clear();
  engine.DestroyImmediate(&root);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DestroyWalkReentry,
    ::testing::Values(TeardownCase{"disable_destroys_its_own_object",
                                   true,
                                   false,
                                   {"R.OnDisable", "C.OnDisable", "C.OnDestroy", "R.OnDestroy"}},
                      TeardownCase{"disable_destroys_the_root",
                                   true,
                                   true,
                                   {"R.OnDisable", "C.OnDisable", "R.OnDestroy", "C.OnDestroy"}},
                      TeardownCase{"destroy_destroys_its_own_object",
                                   false,
                                   false,
                                   {"R.OnDisable", "C.OnDisable", "R.OnDestroy", "C.OnDestroy"}},
                      TeardownCase{"destroy_destroys_the_root",
                                   false,
                                   true,
                                   {"R.OnDisable", "C.OnDisable", "R.OnDestroy", "C.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Components often let go of engine events in OnDestroy; that holds when the engine shuts down.
class LeavesSceneEvents : public engine::Component {
 public:
  explicit LeavesSceneEvents(int& left) : left_(left) {}

 protected:
  void Awake() override { engine().scenes().sceneLoaded.Add(this, &LeavesSceneEvents::Loaded); }
  void OnDestroy() override {
    if (engine().scenes().sceneLoaded.Remove(this, &LeavesSceneEvents::Loaded)) ++left_;
  }

 private:
  void Loaded(engine::Scene&) {}
  int& left_;
};

TEST(EngineTeardown, DestroyHooksStillReachTheSceneManager) {
  int left = 0;
  {
    Engine engine;
    engine.CreateGameObject("listener").AddComponent<LeavesSceneEvents>(left);
  }
  EXPECT_EQ(left, 1);
}

// Leaves for another scene from OnDestroy, as a scene's unload runs it.
class LoadsFromOnDestroy : public engine::Component {
 protected:
  void OnDestroy() override { engine().scenes().LoadSceneNow("C"); }
};

// A load started by a hook of the scene being unloaded is the newer one and wins: the scene the
// outer load was for is not built behind it.
TEST(SceneManagement, ALoadFromAnUnloadingSceneWins) {
  std::vector<std::string> built;
  Engine engine;
  engine.scenes().Register("A", [&](Engine& e, engine::Scene&) {
    built.push_back("A");
    e.CreateGameObject("a").AddComponent<LoadsFromOnDestroy>();
    return std::string();
  });
  for (const char* name : {"B", "C"})
    engine.scenes().Register(name, [&built, name](Engine& e, engine::Scene&) {
      built.push_back(name);
      e.CreateGameObject(name);
      return std::string();
    });
  ASSERT_EQ(engine.scenes().LoadSceneNow("A"), "");
  ASSERT_EQ(engine.scenes().LoadSceneNow("B"), "");
  EXPECT_EQ(built, (std::vector<std::string>{"A", "C"}));
  ASSERT_EQ(engine.scenes().sceneCount(), 1);
  EXPECT_EQ(engine.scenes().GetActiveScene().name(), "C");
  EXPECT_NE(engine.Find("C"), nullptr);
}

// Two loads asked for in one frame: the later one wins, the earlier scene is never built (its
// objects would wake and be torn down again in the same step), and both requests report done.
TEST(SceneManagement, TheLastOfTwoLoadsInOneFrameWins) {
  std::vector<std::string> journal;
  Engine engine;
  for (const char* name : {"A", "B"})
    engine.scenes().Register(name, [&journal, name](Engine& e, engine::Scene&) {
      e.CreateGameObject(name).AddComponent<HookRecorder>(journal, name);
      return std::string();
    });
  auto first = engine.scenes().LoadSceneAsync("A");
  auto second = engine.scenes().LoadSceneAsync("B");
  engine.Tick(0.1);
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(engine.scenes().GetActiveScene().name(), "B");
  EXPECT_EQ(journal, (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
}

}  // namespace

namespace {

TEST(HookFailure, AHookThatDestroysItsObjectAndThenThrowsIsReportedSafely) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(log);
  std::vector<std::string> journal;
  Engine engine;
  GameObject& o = engine.CreateGameObject("doomed");
  o.AddComponent<ActsInHook>(
      Hook::Start,
      [](ActsInHook& self) {
        self.engine().DestroyImmediate(&self.gameObject());
        throw std::runtime_error("after the end");
      },
      journal);
  engine.Tick(0.1);
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Error,
                    "Start of a component on an object it destroyed failed: after the end"));
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

}  // namespace
