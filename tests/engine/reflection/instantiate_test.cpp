/*
 * Checks that Instantiate copies a whole object tree with its registered fields, references, event
 * calls, activity and pose. SetUp fills a small scene, and each test clones part of it and
 * compares the clone with what was set. References to objects within the cloned tree must lead
 * into the clone, while those to outside objects stay as they are. Sample's hooks write down what
 * they saw, which shows whether the fields were complete when the clone woke.
 */
#include "engine/reflection/instantiate.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "reflection_test_types.h"

namespace engine {
namespace {

using namespace test_types;

// A tree "Root" > "Child" > "Grandchild", with samples on Root and Child whose references point
// inside the tree and to "Outside".
class InstantiateTest : public ::testing::Test {
 protected:
  // The member initialisers have already built the objects and samples; this step registers the
  // types, links the tree and fills in the values.
  void SetUp() override {
    RegisterTestTypes(registry);
    child.transform().SetParent(&root.transform(), false);
    grandchild.transform().SetParent(&child.transform(), false);
    root.SetTag("Player");
    root.SetLayer(5);
    child.transform().SetLocalPosition({1, 2, 3});

    rootSample.count = 11;
    rootSample.label = "root";
    rootSample.mode = Mode::Running;
    rootSample.turn = Quaternion::Euler(0, 90, 0);
    rootSample.tint = Color::red();
    rootSample.area = {1, 2, 3, 4};
    rootSample.numbers = {1, 2, 3};
    rootSample.points = {{1, 0, 0}, {0, 1, 0}};
    // other, peer and the first target lie inside the tree, anchor and the second target outside
    // it, so both outcomes of the rewiring are covered for single references and for a list.
    rootSample.other = &grandchild;
    rootSample.anchor = &outside.transform();
    rootSample.peer = &childSample;
    rootSample.targets = {Ref<GameObject>(&child), Ref<GameObject>(&outside)};
    rootSample.home = {"home", {4, 5, 6}, Color::blue(), Ref<GameObject>(&child), {}};
    rootSample.route = {{"a", {}, Color::green(), Ref<GameObject>(&outside), {}}};
    // The two calls cross the cases: the first has its target inside the tree and a plain number
    // as argument, the second has its target outside and a reference into the tree as argument.
    rootSample.onDone.AddPersistentCall(registry, {Ref<Object>(&childSample), "SetCount", 5});
    rootSample.onDone.AddPersistentCall(
        registry, {Ref<Object>(&outsideSample), "Follow", Ref<Object>(&child.transform())});
    // A call inside a struct field, so the copy has to look for references below the top level
    // too.
    rootSample.home.onReached.AddPersistentCall(registry,
                                                {Ref<Object>(&grandchild), "SetActive", false});
    rootSample.SetVolume(0.5f);
    childSample.count = 22;
    // Together with peer this closes a cycle: the root's sample refers to the child's sample,
    // which refers back to the root object.
    childSample.other = &root;
    // Disabled so that a test can tell Awake, which still runs on the copy, from OnEnable, which
    // does not.
    childSample.SetEnabled(false);
  }

  TypeRegistry& registry = TypeRegistry::Instance();
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped{log};
  // Declared after the log sink and before the objects: the initialisers below need the engine,
  // and as members are destroyed in reverse order, the sink is still installed while the engine is
  // torn down.
  Engine engine;
  GameObject& root = engine.CreateGameObject("Root");
  GameObject& child = engine.CreateGameObject("Child");
  GameObject& grandchild = engine.CreateGameObject("Grandchild");
  GameObject& outside = engine.CreateGameObject("Outside");
  Sample& rootSample = *root.AddComponent<Sample>();
  Sample& childSample = *child.AddComponent<Sample>();
  Sample& outsideSample = *outside.AddComponent<Sample>();
};

TEST_F(InstantiateTest, CopiesEveryRegisteredFieldAndChild) {
  GameObject& copy = Instantiate(root);
  EXPECT_EQ(copy.name(), "Root(Clone)");
  EXPECT_EQ(copy.tag(), "Player");
  EXPECT_EQ(copy.layer(), 5);
  ASSERT_EQ(copy.children().size(), 1u);
  GameObject& copyChild = *copy.children()[0];
  EXPECT_EQ(copyChild.name(), "Child");  // only the root is renamed
  ASSERT_EQ(copyChild.children().size(), 1u);
  EXPECT_EQ(copyChild.children()[0]->name(), "Grandchild");
  EXPECT_EQ(copyChild.transform().localPosition(), Vector3(1, 2, 3));

  auto* s = copy.GetComponent<Sample>();
  ASSERT_NE(s, nullptr);
  // Guards against a copy that shares the original's component, which would pass all the value
  // checks below.
  ASSERT_NE(s, &rootSample);
  EXPECT_EQ(s->count, 11);
  EXPECT_EQ(s->label, "root");
  EXPECT_EQ(s->mode, Mode::Running);
  EXPECT_EQ(s->turn, rootSample.turn);
  EXPECT_EQ(s->tint, Color::red());
  EXPECT_EQ(s->area.width, 3.0f);
  EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s->points, rootSample.points);
  EXPECT_EQ(s->home.label, "home");
  EXPECT_EQ(s->home.position, Vector3(4, 5, 6));
  // volume is registered as a property, so the value arrives through the getter and setter and not
  // through a data member.
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_FALSE(copyChild.GetComponent<Sample>()->enabled());
  EXPECT_EQ(copyChild.GetComponent<Sample>()->count, 22);
}

// State a component earned (a reading) is its own: the copy starts without it, and leaving it
// out is no copy error.
TEST_F(InstantiateTest, ReadingsAreNotCopied) {
  // Adds one entry to calls, so the original's callCount reads 1.
  rootSample.Reset();
  const GameObject& copy = Instantiate(root);
  const FieldInfo* reading = registry.Find<Sample>()->FindField("callCount");
  ASSERT_NE(reading, nullptr);
  EXPECT_FALSE(reading->writable());
  EXPECT_EQ(*reading->Get(rootSample).As<int>(), 1);
  // calls is not a registered field, so the copy's list starts empty and its reading is 0.
  EXPECT_EQ(*reading->Get(*copy.GetComponent<Sample>()).As<int>(), 0);
  EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
}

TEST_F(InstantiateTest, ReferencesInsideTheTreePointIntoTheCopyAndOthersStay) {
  GameObject& copy = Instantiate(root);
  GameObject& copyChild = *copy.children()[0];
  GameObject& copyGrandchild = *copyChild.children()[0];
  auto* s = copy.GetComponent<Sample>();
  auto* childCopySample = copyChild.GetComponent<Sample>();

  EXPECT_EQ(s->other.get(), &copyGrandchild);
  EXPECT_EQ(s->peer.get(), childCopySample);
  EXPECT_EQ(s->anchor.get(), &outside.transform());
  ASSERT_EQ(s->targets.size(), 2u);
  EXPECT_EQ(s->targets[0].get(), &copyChild);
  EXPECT_EQ(s->targets[1].get(), &outside);
  EXPECT_EQ(s->home.marker.get(), &copyChild);
  EXPECT_EQ(s->route[0].marker.get(), &outside);
  // The child's reference up to the root must lead to the clone, or the copied child would act on
  // the original.
  EXPECT_EQ(childCopySample->other.get(), &copy);

  // Event wiring: targets and reference arguments are rewired the same way.
  const auto& calls = s->onDone.persistentCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].target.get(), childCopySample);
  EXPECT_EQ(calls[1].target.get(), &outsideSample);
  // The argument must still hold a reference; otherwise the next check would dereference null.
  ASSERT_NE(calls[1].argument.As<Ref<Object>>(), nullptr);
  EXPECT_EQ(calls[1].argument.As<Ref<Object>>()->get(), &copyChild.transform());
  ASSERT_EQ(s->home.onReached.GetPersistentEventCount(), 1);
  EXPECT_EQ(s->home.onReached.persistentCalls()[0].target.get(), &copyGrandchild);

  // Invoking tests the wiring in use: SetCount must reach the copied child's sample and leave the
  // original's record empty.
  s->onDone.Invoke();
  EXPECT_EQ(childCopySample->calls, std::vector<std::string>{"SetCount 5"});
  EXPECT_TRUE(childSample.calls.empty());
  // The original is untouched.
  EXPECT_EQ(rootSample.other.get(), &grandchild);
  EXPECT_EQ(rootSample.onDone.persistentCalls()[0].target.get(), &childSample);
}

TEST_F(InstantiateTest, HooksOfTheCopyRunAfterEveryFieldIsSet) {
  GameObject& copy = Instantiate(root);
  auto* s = copy.GetComponent<Sample>();
  EXPECT_EQ(s->awakeCount, 1);
  // 11 is the copied value; -1 would mean that the hook never ran, and 0 that it ran before the
  // field was set.
  EXPECT_EQ(s->countSeenInAwake, 11);
  EXPECT_EQ(s->countSeenInEnable, 11);
  EXPECT_EQ(s->otherSeenInAwake, "Grandchild");
  // The disabled child sample woke with its fields but was not enabled.
  auto* childCopy = copy.children()[0]->GetComponent<Sample>();
  EXPECT_EQ(childCopy->countSeenInAwake, 22);
  // The name shows that the root was already renamed, and the reference already turned to it, when
  // the child woke.
  EXPECT_EQ(childCopy->otherSeenInAwake, "Root(Clone)");
  EXPECT_EQ(childCopy->countSeenInEnable, -1);
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_TRUE(copy.children()[0]->children()[0]->activeInHierarchy());
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveCopyThatWakesOnActivation) {
  root.SetActive(false);
  GameObject& copy = Instantiate(root);
  auto* s = copy.GetComponent<Sample>();
  EXPECT_FALSE(copy.activeSelf());
  // The fields are copied, but Awake waits for the activation below and then sees them.
  EXPECT_EQ(s->awakeCount, 0);
  copy.SetActive(true);
  EXPECT_EQ(s->awakeCount, 1);
  EXPECT_EQ(s->countSeenInAwake, 11);
}

TEST_F(InstantiateTest, PlacesTheCopyUnderAParentByLocalOrWorldPose) {
  GameObject& holder = engine.CreateGameObject("Holder");
  holder.transform().SetLocalPosition({10, 0, 0});
  child.transform().SetLocalPosition({1, 0, 0});
  root.transform().SetLocalPosition({0, 5, 0});

  // Without a parent: a root of the scene at the original's world pose.
  GameObject& free = Instantiate(child);
  EXPECT_EQ(free.parent(), nullptr);
  // Root's (0, 5, 0) plus the child's (1, 0, 0).
  EXPECT_EQ(free.transform().position(), Vector3(1, 5, 0));

  GameObject& local = Instantiate(child, &holder.transform());
  EXPECT_EQ(local.parent(), &holder);
  // By default the local position is kept, so under the holder the copy stands at x = 10 + 1 = 11
  // in the world.
  EXPECT_EQ(local.transform().localPosition(), Vector3(1, 0, 0));

  GameObject& world = Instantiate(child, &holder.transform(), true);
  EXPECT_EQ(world.transform().position(), Vector3(1, 5, 0));
  // Keeping the world position means a new local one: x = 1 - 10 = -9 below the holder.
  EXPECT_EQ(world.transform().localPosition(), Vector3(-9, 5, 0));
}

TEST_F(InstantiateTest, ComponentsOfUnregisteredTypesAreLoggedAndLeftOut) {
  child.AddComponent<Unregistered>();
  GameObject& copy = Instantiate(root);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Unregistered"));
  EXPECT_EQ(copy.children()[0]->GetComponent<Unregistered>(), nullptr);
  // One component that cannot be copied does not stop the others on the same object.
  EXPECT_NE(copy.children()[0]->GetComponent<Sample>(), nullptr);
}

TEST_F(InstantiateTest, CopiesKeepTheirDerivedType) {
  auto& derived = *grandchild.AddComponent<SpecialSample>();
  // extra belongs to SpecialSample and count to its base Sample, so the two values show that both
  // levels are copied.
  derived.extra = 9;
  derived.count = 4;
  GameObject& copy = Instantiate(grandchild);
  auto* s = copy.GetComponent<SpecialSample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->extra, 9);
  EXPECT_EQ(s->count, 4);
}

}  // namespace
}  // namespace engine
