/*
 * Checks the list of listeners behind a single event: calling order, removal, changes made during
 * a call, and listeners whose object is gone. Recorders write their labels into one shared
 * journal, so the order and number of calls can be compared as a list. A listener is identified by
 * its object together with its method.
 */
#include "guide/event_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using ::testing::ElementsAre;

// Notes its label in a shared journal; its second method lets a test tell methods apart.
class Recorder : public engine::Component {
 public:
  // The journal is held by reference and shared by all recorders of a test.
  Recorder(std::vector<std::string>& journal, std::string label)
      : Component(false), journal_(journal), label_(std::move(label)) {}
  void Call() {
    // The label is noted before the hook runs, so the journal shows this call ahead of anything
    // the hook sets off.
    journal_.push_back(label_);
    if (duringCall) duringCall();
  }
  void Other() { journal_.push_back(label_ + ".Other"); }
  std::function<void()> duringCall;

 private:
  std::vector<std::string>& journal_;
  std::string label_;
};

struct EventContainerTest : ::testing::Test {
  // Declared before the engine, so it is destroyed after the recorders that refer to it.
  std::vector<std::string> journal;
  engine::Engine engine;
  EventContainer container{"Hint_OnEnable"};

  Recorder* Make(const std::string& label) {
    return engine.CreateGameObject(label).AddComponent<Recorder>(journal, label);
  }
};

TEST_F(EventContainerTest, CallsInTheOrderAddedAndKeepsTheRecords) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  // The priorities 3 and -1 are stored with the records, while b comes first because it was added
  // first. Sorting by ascending priority would give a, b instead.
  container.AddListener(GuideListener(b, &Recorder::Call), &b->gameObject(), 3);
  container.AddListener(GuideListener(a, &Recorder::Call), &a->gameObject(), -1);
  container.CallEvent();
  EXPECT_THAT(journal, ElementsAre("b", "a"));
  ASSERT_EQ(container.listeners.size(), 2u);
  EXPECT_EQ(container.listeners[0].priority, 3);
  EXPECT_EQ(container.listeners[1].owner.get(), &a->gameObject());
  EXPECT_EQ(container.thisEventName, "Hint_OnEnable");
}

TEST_F(EventContainerTest, RemovesTheFirstRegistrationOfTheSameObjectAndMethod) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  container.AddListener(GuideListener(a, &Recorder::Call), nullptr, 0);
  container.AddListener(GuideListener(a, &Recorder::Other), nullptr, 0);
  container.AddListener(GuideListener(b, &Recorder::Call), nullptr, 0);
  container.AddListener(GuideListener(a, &Recorder::Call), nullptr, 0);

  // The same pair of a and Call is registered first and last. Removing the first leaves a.Other,
  // b, a; removing the last would leave a, a.Other, b, and removing both would leave only two
  // records.
  container.RemoveListener(GuideListener(a, &Recorder::Call));
  container.CallEvent();
  EXPECT_THAT(journal, ElementsAre("a.Other", "b", "a"));
  EXPECT_EQ(container.listeners.size(), 3u);

  // A listener that was never added changes nothing.
  container.RemoveListener(GuideListener(b, &Recorder::Other));
  EXPECT_EQ(container.listeners.size(), 3u);
}

TEST_F(EventContainerTest, APassCallsTheListenersRegisteredWhenItStarted) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Recorder* c = Make("c");
  container.AddListener(GuideListener(a, &Recorder::Call), nullptr, 0);
  container.AddListener(GuideListener(b, &Recorder::Call), nullptr, 0);
  // Changes the list from inside a pass: b is removed before its turn and c is added behind it.
  a->duringCall = [&] {
    container.RemoveListener(GuideListener(b, &Recorder::Call));
    container.AddListener(GuideListener(c, &Recorder::Call), nullptr, 0);
    // Makes the hook work once, so the second pass runs on an unchanged list.
    a->duringCall = nullptr;
  };
  container.CallEvent();
  // The pass already under way still calls b and does not reach c; the changes count from the next
  // pass on.
  EXPECT_THAT(journal, ElementsAre("a", "b"));
  journal.clear();
  container.CallEvent();
  EXPECT_THAT(journal, ElementsAre("a", "c"));
}

TEST_F(EventContainerTest, ListenersOfDestroyedObjectsAreNotCalled) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  // No owner is given, so the container cannot rely on the owner to notice that the object has
  // gone; it has to follow the listener's own target.
  container.AddListener(GuideListener(a, &Recorder::Call), nullptr, 0);
  container.AddListener(GuideListener(b, &Recorder::Call), nullptr, 0);
  // The listener is not removed by hand, so its record may still be in the list when the event is
  // called.
  engine.DestroyImmediate(&a->gameObject());
  container.CallEvent();
  EXPECT_THAT(journal, ElementsAre("b"));
}

}  // namespace
