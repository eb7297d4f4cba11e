/*
 * Keeps one process-wide back handler and its stack of closing actions. Update turns a back press
 * into GoBack, which invokes the top entry but leaves it in place, so the action itself has to
 * lead to RemoveLastFromBackStack. Registration goes through the static instance, which Awake
 * claims and OnDestroy releases.
 */
#include "navigation/back_behaviour.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "platform/log.h"

void BackBehaviour::Awake() {
  // A later handler takes its whole game object with it and leaves the live stack and start scene
  // name untouched.
  if (instance) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().scenes().DontDestroyOnLoad(gameObject());
  backStack.clear();
  startSceneName = engine().scenes().GetActiveScene().name();
  ++sceneCount;
  platform::Log::Info("Starting scene marked by name: " + startSceneName);
}

void BackBehaviour::OnDestroy() {
  // A rejected duplicate is destroyed too, and must not clear the reference to the live handler.
  if (instance == this) instance = nullptr;
}

void BackBehaviour::Update() {
  if (engine().input().BackPressed()) GoBack();
}

void BackBehaviour::GoBack() {
  if (backStack.empty()) {
    if (engine().scenes().GetActiveScene().name() == startSceneName) {
      platform::Log::Info("Quitting App.\nBye Bye!");
      engine().application().Quit();
    } else {
      platform::Log::Info(
          "Reahed the end of the back stack. And we are not in the starting scene: " +
          startSceneName);
    }
    return;
  }
  // The top stays: the screen the event closes removes it.
  const BackEvent top = backStack.back();
  // The owner is tested before the event is used, because the entry holds the event as a raw
  // pointer that does not keep it alive.
  if (!top.owner) {
    platform::Log::Warning("The back event on top of the stack belongs to a destroyed object");
    return;
  }
  // The entry was copied because this call may remove it from the vector while it runs.
  top.event->Invoke();
}

void BackBehaviour::AddToBackStack(const engine::SceneEvent& ev, engine::Object& owner) {
  backStack.push_back({&ev, engine::Ref<engine::Object>(&owner)});
}

void BackBehaviour::RemoveLastFromBackStack() {
  if (backStack.empty()) {
    platform::Log::Warning("Trying to remove back event which does not exist anymore");
    return;
  }
  const engine::SceneEvent* top = backStack.back().event;
  backStack.erase(std::ranges::find(backStack, top, &BackEvent::event));
}

void BackBehaviour::RegisterBackBehaviour(engine::Ref<engine::Button> backButton) {
  if (!instance) {
    platform::Log::Warning("No back handler to register the back button with");
    return;
  }
  if (!backButton) {
    platform::Log::Warning("RegisterBackBehaviour needs a button");
    return;
  }
  // The push goes to the live instance, whichever handler the call was made on, with the button as
  // the entry's owner.
  instance->AddToBackStack(backButton->onClick, *backButton);
}

void BackBehaviour::ResetForTests() {
  instance = nullptr;
  sceneCount = 0;
  startSceneName.clear();
}
