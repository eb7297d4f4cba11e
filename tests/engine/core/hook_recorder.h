/*
 * Lets tests check the order of hooks across several components: recorders that share one journal
 * write into a single sequence, and the label tells them apart.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine_test {

// Appends "<label>.<Hook>" to a shared journal for every hook it receives.
class HookRecorder : public engine::Component {
 public:
  HookRecorder(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  // Held by reference, so the journal must outlive the component, including the OnDestroy calls
  // made while the engine is torn down.
  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace engine_test
