#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"

namespace engine_test {

// Appends "<object>.Enter(<other object>)" (and Stay, Exit) to a shared journal for every
// trigger message its object receives; `onEnter` lets a test act from inside the handler.
class TriggerRecorder : public engine::Component {
 public:
  explicit TriggerRecorder(std::vector<std::string>& journal)
      : Component(false), journal_(journal) {}

  std::function<void(engine::Collider& other)> onEnter;

  void OnTriggerEnter(engine::Collider& other) override {
    Note("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(engine::Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

 private:
  void Note(const char* message, engine::Collider& other) {
    journal_.push_back(name() + "." + message + "(" + other.name() + ")");
  }
  std::vector<std::string>& journal_;
};

}  // namespace engine_test
