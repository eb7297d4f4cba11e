#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class SceneEvent;
}  // namespace engine

// The application's one back stack. Screens push the action that closes them (usually their close
// button's click); the back key runs the action on top, and quits from the start scene when there
// is nothing to go back to. The first handler survives scene changes; later ones remove themselves.
class BackBehaviour : public engine::Component {
 public:
  // An action on the stack: a scene event and the object that owns it. The owner's reference tells
  // an entry whose screen was destroyed with its scene from a live one.
  struct BackEvent {
    const engine::SceneEvent* event = nullptr;
    engine::Ref<engine::Object> owner;
  };

  static inline BackBehaviour* instance = nullptr;
  static inline int sceneCount = 0;
  static inline std::string startSceneName;

  // The last entry is the top.
  std::vector<BackEvent> backStack;

  void TryGoBack() { GoBack(); }
  void GoBack();
  void AddToBackStack(const engine::SceneEvent& ev, engine::Object& owner);
  void RemoveLastFromBackStack();
  void ClearBackStack() { backStack.clear(); }
  // Pushes the button's click on the live handler's stack, so that going back presses it.
  void RegisterBackBehaviour(engine::Ref<engine::Button> backButton);

  // Forgets the process-wide handler between tests.
  static void ResetForTests();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
