#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/events/scene_event.h"
#include "platform/capture_log_sink.h"
#include "reflection_test_types.h"

namespace engine {
namespace {

using namespace test_types;

class InvokeOperationTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(TypeRegistry::Instance()); }

  bool LoggedError(const std::string& part) const {
    return log->Contains(platform::LogLevel::Error, part);
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped{log};
  Engine engine;
  GameObject& object = engine.CreateGameObject("host");
  SpecialSample& sample = *object.AddComponent<SpecialSample>();
};

TEST_F(InvokeOperationTest, CallsOperationsWithEachArgumentKind) {
  GameObject& leader = engine.CreateGameObject("leader");
  const struct {
    const char* operation;
    OperationArgument argument;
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
  };
  for (const auto& c : cases) {
    sample.calls.clear();
    EXPECT_TRUE(InvokeOperation(sample, c.operation, c.argument)) << c.operation;
    EXPECT_EQ(sample.calls, std::vector<std::string>{c.call}) << c.operation;
  }
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(InvokeOperationTest, PropertiesOfSimpleTypesAreOperations) {
  EXPECT_TRUE(InvokeOperation(sample, "enabled", false));
  EXPECT_FALSE(sample.enabled());
  EXPECT_TRUE(InvokeOperation(sample, "volume", 0.5f));
  EXPECT_FLOAT_EQ(sample.volume(), 0.5f);
  EXPECT_TRUE(InvokeOperation(object, "SetActive", false));
  EXPECT_FALSE(object.activeSelf());
}

TEST_F(InvokeOperationTest, RefusalsAreLoggedWithTypeAndOperation) {
  Unregistered& unregistered = *object.AddComponent<Unregistered>();
  const struct {
    Object* target;
    const char* operation;
    OperationArgument argument;
    std::vector<std::string> logged;
  } cases[] = {
      {&sample, "Explode", {}, {"SpecialSample", "Explode"}},
      {&sample, "SetCount", std::string("x"), {"SetCount", "SpecialSample", "string"}},
      {&sample, "SetFlag", {}, {"SetFlag", "no argument"}},
      {&sample, "Follow", Ref<Object>(&object), {"Follow", "reference"}},  // not a Transform
      {&unregistered, "Reset", {}, {"Reset", "Unregistered", "not registered"}},
  };
  for (const auto& c : cases) {
    log->Clear();
    sample.calls.clear();
    EXPECT_FALSE(InvokeOperation(*c.target, c.operation, c.argument)) << c.operation;
    EXPECT_TRUE(sample.calls.empty()) << c.operation;
    for (const auto& part : c.logged) EXPECT_TRUE(LoggedError(part)) << c.operation << ": " << part;
  }
}

TEST_F(InvokeOperationTest, SceneEventRunsPersistentCallsThroughTheRegistry) {
  SceneEvent event;
  event.AddPersistentCall({Ref<Object>(&sample), "SetCount", 3});
  event.AddPersistentCall({Ref<Object>(&object), "SetActive", false});
  event.Invoke();
  EXPECT_EQ(sample.calls, std::vector<std::string>{"SetCount 3"});
  EXPECT_FALSE(object.activeSelf());
}

}  // namespace
}  // namespace engine
