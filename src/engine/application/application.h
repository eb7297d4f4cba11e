#pragma once

#include "engine/events/event.h"

namespace engine {

class Engine;

// The running application: asking it to quit runs the quit hooks of every component (and the
// `quitting` listeners), then the run ends.
class Application {
 public:
  explicit Application(Engine& engine) : engine_(engine) {}

  void Quit();
  bool quitRequested() const { return quitRequested_; }

  Event<> quitting;

 private:
  Engine& engine_;
  bool quitRequested_ = false;
};

}  // namespace engine
