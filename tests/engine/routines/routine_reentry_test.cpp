#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Engine;
using engine::Routine;

// Keeps its own journal, so a routine that runs on after its component is gone writes to freed
// memory (which the sanitizer reports) as well as to the journal.
class Caller : public engine::Component {
 public:
  explicit Caller(std::vector<std::string>& journal) : journal_(journal) {}

  Routine Parent(std::function<void(Caller&)> act) {
    co_await engine::Run(Child(std::move(act)));
    Note("parent goes on");
  }

 private:
  Routine Child(std::function<void(Caller&)> act) {
    Note("child runs");
    act(*this);
    co_return;
  }
  void Note(const char* text) { journal_.push_back(name() + ": " + text); }
  std::vector<std::string>& journal_;
};

struct StopCase {
  const char* name;
  std::function<void(Caller&)> act;
};

class RunStoppedFromWithin : public ::testing::TestWithParam<StopCase> {};

// A nested routine that stops its caller (or removes the caller's component) before its first
// wait: the caller must not go on past its Run.
TEST_P(RunStoppedFromWithin, TheCallerEndsAtItsRun) {
  std::vector<std::string> journal;
  Engine engine;
  auto* caller = engine.CreateGameObject("c").AddComponent<Caller>(journal);
  auto handle = caller->StartCoroutine(caller->Parent(GetParam().act));
  EXPECT_FALSE(handle.IsRunning());
  engine.RunFrames(2);
  EXPECT_EQ(journal, std::vector<std::string>{"c: child runs"});
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RunStoppedFromWithin,
    ::testing::Values(
        StopCase{"stop_all", [](Caller& c) { c.StopAllCoroutines(); }},
        StopCase{"object_deactivated", [](Caller& c) { c.gameObject().SetActive(false); }},
        StopCase{"component_destroyed", [](Caller& c) { c.engine().DestroyImmediate(&c); }},
        StopCase{"object_destroyed",
                 [](Caller& c) { c.engine().DestroyImmediate(&c.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
