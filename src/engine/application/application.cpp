/*
 * Quits at most once: the flag is set before the hooks and listeners run, so a nested Quit returns
 * at once.
 */
#include "engine/application/application.h"

#include "engine/core/lifecycle.h"
#include "engine/engine.h"

namespace engine {

void Application::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  for (Component* c : engine_.FindObjectsOfType<Component>(true))
    Lifecycle::Call(*c, &Component::OnApplicationQuit, "OnApplicationQuit");
  quitting.Raise();
}

}  // namespace engine
