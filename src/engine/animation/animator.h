#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController: one layer (0), one current state, parameters that the state
// machine's conditions read. The AnimationSystem steps it at the AfterUpdate phase with the frame
// time times `speed`; each step advances the current state, then takes the first transition that
// may fire (transitions from any state first, then those of the current state, each in the
// controller's order), at most one per step. A fired transition enters its target at time 0 and
// uses up the triggers its conditions read. Triggers stay set until a transition uses them or
// ResetTrigger clears them. Transitions are instant (no cross-fade). Disabling the animator
// freezes it; enabling it again starts over from the default state unless
// keepAnimatorStateOnDisable is set.
class Animator : public Component {
 public:
  Animator() : Component(false) {}

  float speed = 1.f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepAnimatorStateOnDisable = false;

  // Null when the animator has no controller.
  const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  // Starts the controller afresh: default state, parameters at their defaults. Null clears it.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // The controller in its JSON form, as scene files give it; "" when there is none. Setting ""
  // clears the controller; JSON that does not read as a controller is logged and changes nothing.
  std::string controllerJson() const;
  void SetControllerJson(std::string json);

  // Unknown parameters and parameters of another type are logged and left alone (reads give 0).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Layer 0 only; other layers are logged and read as no state.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Jumps to the start of a state; an unknown state is logged and nothing changes.
  void Play(const std::string& stateName);
  // Back to the default state with every parameter at its default.
  void Rebind();

  // Advances the state machine by `deltaTime` seconds (before `speed` is applied).
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };

  // The index of the parameter when it exists and has the type; -1 (and a log line) otherwise.
  int ParameterIndex(const std::string& name, AnimatorParameterType type) const;
  float NormalizedTime() const;
  bool ExitTimeReached(const AnimatorTransition& t, float before, float now) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  // Starts a state from its beginning.
  void Enter(int state);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  double stateTime_ = 0.0;
  bool needsRebind_ = false;
};

}  // namespace engine
