/*
 * Calls methods and property setters by name through InvokeOperation, with the argument wrapped in
 * a FieldValue. Two tables drive most of it: one of accepted calls, checked through the text that
 * the sample records, and one of refused calls, checked through the error log. The last test goes
 * through SceneEvent, which keeps the registry it was given when a call was added and uses it on
 * Invoke.
 */
#include "engine/reflection/invoke_operation.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/events/scene_event.h"
#include "engine/reflection/core_types.h"
#include "platform/capture_log_sink.h"
#include "reflection_test_types.h"

namespace engine {
namespace {

using namespace test_types;

// A registry of its own: operations are found through the registry handed over, not a global.
class InvokeOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh registry needs the core types too, because the tests also call operations on the
    // game object and its transform.
    RegisterCoreTypes(registry);
    RegisterTestTypes(registry);
  }

  bool LoggedError(const std::string& part) const {
    return log->Contains(platform::LogLevel::Error, part);
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped{log};
  TypeRegistry registry;
  Engine engine;
  GameObject& object = engine.CreateGameObject("host");
  // The derived type is used so that one target offers both inherited operations and its own.
  SpecialSample& sample = *object.AddComponent<SpecialSample>();
};

TEST_F(InvokeOperationTest, CallsOperationsWithArgumentsOfFieldTypes) {
  GameObject& leader = engine.CreateGameObject("leader");
  Waypoint gate;
  gate.label = "gate";
  // Each row gives an operation, its argument and the text the sample should record. Floats are
  // printed with six decimals, so 2 becomes "2.000000", and an enum travels as its number, so 1
  // stands for Mode::Running.
  const struct {
    const char* operation;
    FieldValue argument;
    const char* call;
  } cases[] = {
      {"Reset", {}, "Reset"},
      {"Boost", {}, "Boost"},  // declared on the derived type
      {"SetFlag", true, "SetFlag true"},
      {"SetCount", 42, "SetCount 42"},
      {"SetSpeed", 1.5f, "SetSpeed 1.500000"},
      {"SetSpeed", 2, "SetSpeed 2.000000"},  // a whole number where a fraction is taken
      {"SetLabel", std::string("hello"), "SetLabel hello"},
      {"Follow", Ref<Object>(&leader.transform()), "Follow leader"},
      {"Follow", Ref<Object>(), "Follow null"},
      {"SetMode", 1, "SetMode 1"},
      {"Aim", Vector3(0, 1, 2), "Aim 0 1 2"},
      {"Visit", FieldCodec<Waypoint>::Get(registry, gate), "Visit gate"},
  };
  for (const auto& c : cases) {
    sample.calls.clear();
    EXPECT_TRUE(InvokeOperation(registry, sample, c.operation, c.argument)) << c.operation;
    EXPECT_EQ(sample.calls, std::vector<std::string>{c.call}) << c.operation;
  }
  // Accepted calls must log nothing, not even when a whole number is converted to a fraction.
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(InvokeOperationTest, PropertiesAreOperations) {
  // A property is invoked under its own name, and the argument is the value to set.
  EXPECT_TRUE(InvokeOperation(registry, sample, "enabled", false));
  EXPECT_FALSE(sample.enabled());
  EXPECT_TRUE(InvokeOperation(registry, sample, "volume", 0.5f));
  EXPECT_FLOAT_EQ(sample.volume(), 0.5f);
  EXPECT_TRUE(InvokeOperation(registry, object, "SetActive", false));
  EXPECT_FALSE(object.activeSelf());
  EXPECT_TRUE(InvokeOperation(registry, object.transform(), "localPosition", Vector3(1, 2, 3)));
  EXPECT_EQ(object.transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(InvokeOperationTest, RefusalsAreLoggedWithTypeAndOperation) {
  Unregistered& unregistered = *object.AddComponent<Unregistered>();
  // Arguments are not converted freely: text is no int, a Vector2 is no Vector3, and a missing
  // value is refused where a bool is taken. A reference must also lead to an object of the right
  // type.
  const struct {
    Object* target;
    const char* operation;
    FieldValue argument;
    std::vector<std::string> logged;
  } cases[] = {
      {&sample, "Explode", {}, {"SpecialSample", "Explode"}},
      {&sample, "SetCount", std::string("x"), {"SetCount", "SpecialSample", "takes int"}},
      {&sample, "SetFlag", {}, {"SetFlag", "takes bool"}},
      {&sample, "Follow", Ref<Object>(&object), {"Follow", "takes Ref<Transform>"}},
      {&sample, "Aim", Vector2(1, 2), {"Aim", "takes Vector3"}},
      {&unregistered, "Reset", {}, {"Reset", "Unregistered", "not registered"}},
  };
  for (const auto& c : cases) {
    // Both records are cleared for each row, so an error from an earlier row cannot satisfy this
    // one.
    log->Clear();
    sample.calls.clear();
    EXPECT_FALSE(InvokeOperation(registry, *c.target, c.operation, c.argument)) << c.operation;
    EXPECT_TRUE(sample.calls.empty()) << c.operation;
    for (const auto& part : c.logged) EXPECT_TRUE(LoggedError(part)) << c.operation << ": " << part;
  }
}

TEST_F(InvokeOperationTest, SceneEventRunsPersistentCallsThroughItsRegistry) {
  SceneEvent event;
  event.AddPersistentCall(registry, {Ref<Object>(&sample), "SetCount", 3});
  event.AddPersistentCall(registry, {Ref<Object>(&object), "SetActive", false});
  event.Invoke();
  EXPECT_EQ(sample.calls, std::vector<std::string>{"SetCount 3"});
  EXPECT_FALSE(object.activeSelf());

  // Calls composed against a registry that does not know the type are refused, not sent to
  // another registry that does.
  TypeRegistry bare;
  // With the core types alone, this registry lacks SpecialSample, although the fixture's registry
  // has it.
  RegisterCoreTypes(bare);
  SceneEvent foreign;
  foreign.AddPersistentCall(bare, {Ref<Object>(&sample), "SetCount", 4});
  // This removes "SetCount 3" from the first event, so the empty list below speaks for the second
  // alone.
  sample.calls.clear();
  foreign.Invoke();
  EXPECT_TRUE(sample.calls.empty());
  EXPECT_TRUE(LoggedError("not registered"));
}

}  // namespace
}  // namespace engine
