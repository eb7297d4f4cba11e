/*
 * Checks the listener order, removal and failure rules of engine::Event, and the split between
 * composed and run-time listeners in SceneEvent. In the first two tests the listeners append to
 * one shared log, so a single ElementsAre shows both who ran and in which order.
 */
#include "engine/events/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/events/scene_event.h"
#include "engine/reflection/type_registry.h"
#include "platform/capture_log_sink.h"

namespace {

using ::testing::ElementsAre;

// Borrows the log, so the vector must outlive the listener; the tests declare it first.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnRaise(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void Other(int v) { log->push_back(name + " other:" + std::to_string(v)); }
};

TEST(Event, RemovesTheFirstRegistrationOfTheSameTargetAndMember) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  engine::Event<int> event;
  event.Add(&a, &Listener::OnRaise);
  event.Add(&a, &Listener::Other);
  event.Add(&b, &Listener::OnRaise);
  event.Add(&a, &Listener::OnRaise);

  // The list is a, a other, b, a. Only the first entry goes, so the later duplicate still logs
  // a:1, now at the end.
  EXPECT_TRUE(event.Remove(&a, &Listener::OnRaise));
  event.Raise(1);
  EXPECT_THAT(log, ElementsAre("a other:1", "b:1", "a:1"));
  // Target and member must both match: b is registered, but not with Other.
  EXPECT_FALSE(event.Remove(&b, &Listener::Other));
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextOne) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  engine::Event<int> event;
  event.Add([&](int v) {
    log.push_back("remover:" + std::to_string(v));
    event.Remove(&a, &Listener::OnRaise);
    event.Add(&b, &Listener::OnRaise);
  });
  event.Add(&a, &Listener::OnRaise);

  event.Raise(1);
  // a was removed before its turn and still gets this raise; b was added and does not.
  EXPECT_THAT(log, ElementsAre("remover:1", "a:1"));
  log.clear();
  // The remover runs again and adds b a second time, but that entry waits too, so b logs once.
  event.Raise(2);
  EXPECT_THAT(log, ElementsAre("remover:2", "b:2"));
}

TEST(Event, AFailingListenerIsLoggedAndDoesNotStopTheOthers) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped{log};
  int calls = 0;
  engine::Event<> event;
  event.Add([] { throw std::runtime_error("listener broke"); });
  event.Add([] { throw 42; });  // not a std::exception: caught all the same
  event.Add([&] { ++calls; });
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Event listener failed: listener broke"));
  // One record for each throwing listener.
  EXPECT_EQ(log->Records().size(), 2u);
}

TEST(SceneEvent, CountsComposedListenersApartFromRunTimeOnes) {
  engine::TypeRegistry registry;
  engine::SceneEvent event;
  int calls = 0;
  auto id = event.AddListener([&] { ++calls; });
  EXPECT_EQ(event.GetPersistentEventCount(), 0);
  event.AddPersistentCall(registry, {nullptr, "Missing", {}});
  EXPECT_EQ(event.GetPersistentEventCount(), 1);
  event.Invoke();  // a call without target is skipped with a warning, run-time ones still run
  EXPECT_EQ(calls, 1);
  // The id returned by AddListener is the handle for removal, so calls stays at 1 afterwards.
  EXPECT_TRUE(event.RemoveListener(id));
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
