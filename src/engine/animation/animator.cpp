/*
 * Runs a controller as a state machine: state_ is an index into the controller's states,
 * stateTime_ the scaled seconds spent there, and values_ the live parameters. Setting a controller
 * goes through Rebind, which refills values_ and enters the default state; the setters then change
 * values_, and Step reads them to pick a transition. The controller is shared and const, so what
 * changes during play is kept in the animator. A state_ of -1 means there is nothing to play, and
 * must be checked for before it is used as an index.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Rebind();
}

std::string Animator::controllerJson() const {
  return controller_ ? controller_->ToJson() : std::string();
}

void Animator::SetControllerJson(std::string json) {
  if (json.empty()) {
    SetController(nullptr);
    return;
  }
  auto parsed = AnimatorController::FromJson(json);
  if (!parsed) {
    platform::Log::Error("Animator on '" + name() + "': " + parsed.Error());
    return;
  }
  SetController(std::make_shared<const AnimatorController>(std::move(parsed).Value()));
}

void Animator::Rebind() {
  // values_ has one entry per controller parameter, in the same order, so that one index serves
  // both lists. It has to be rebuilt whenever the controller changes.
  values_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  if (!controller_) return;
  for (const auto& p : controller_->parameters)
    values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
  // The index is -1 for a controller without states, and Step then does nothing.
  Enter(controller_->DefaultStateIndex());
}

int Animator::ParameterIndex(const std::string& parameter, AnimatorParameterType type) const {
  if (!controller_) {
    platform::Log::Warning("Animator on '" + name() + "' has no controller; parameter '" +
                           parameter + "' is not there");
    return -1;
  }
  const auto& parameters = controller_->parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name != parameter) continue;
    // The search ends at the first parameter of that name even when its type is wrong, because a
    // validated controller has no second one.
    if (parameters[i].type == type) return static_cast<int>(i);
    platform::Log::Warning("Animator on '" + name() + "': parameter '" + parameter + "' is a " +
                           ToString(parameters[i].type) + ", not a " + ToString(type));
    return -1;
  }
  platform::Log::Warning("Animator on '" + name() + "': parameter '" + parameter +
                         "' does not exist");
  return -1;
}

void Animator::SetBool(const std::string& parameter, bool value) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}

bool Animator::GetBool(const std::string& parameter) const {
  const int i = ParameterIndex(parameter, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].b;
}

void Animator::SetFloat(const std::string& parameter, float value) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}

float Animator::GetFloat(const std::string& parameter) const {
  const int i = ParameterIndex(parameter, AnimatorParameterType::Float);
  return i >= 0 ? values_[i].f : 0.f;
}

void Animator::SetInteger(const std::string& parameter, int value) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}

int Animator::GetInteger(const std::string& parameter) const {
  const int i = ParameterIndex(parameter, AnimatorParameterType::Int);
  return i >= 0 ? values_[i].i : 0;
}

void Animator::SetTrigger(const std::string& parameter) {
  // Triggers share the field b with bools; the type check in ParameterIndex keeps SetBool from
  // touching a trigger and SetTrigger from touching a bool.
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Trigger); i >= 0)
    values_[i].b = true;
}

void Animator::ResetTrigger(const std::string& parameter) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Trigger); i >= 0)
    values_[i].b = false;
}

// Needs a controller and a valid state_. The result is not wrapped for looping states: 5 seconds
// into a state of length 2 gives 2.5, that is, two full rounds and a half.
float Animator::NormalizedTime() const {
  const float length = controller_->states[static_cast<std::size_t>(state_)].length;
  return length > 0.f ? static_cast<float>(stateTime_ / length) : 1.f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) {
    platform::Log::Warning("Animator on '" + name() + "' has only layer 0, not " +
                           std::to_string(layer));
    return {};
  }
  if (!controller_ || state_ < 0) return {};
  const AnimatorState& s = controller_->states[static_cast<std::size_t>(state_)];
  return AnimatorStateInfo{s.name, NormalizedTime(), s.length, s.loop, s.speed};
}

void Animator::Play(const std::string& stateName) {
  const int state = controller_ ? controller_->StateIndex(stateName) : -1;
  if (state < 0) {
    platform::Log::Warning("Animator on '" + name() + "' has no state '" + stateName + "' to play");
    return;
  }
  Enter(state);
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0;
}

// Tells whether the exit point counts as reached in the step that went from `before` to `now`,
// both in unwrapped normalized time.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float before, float now) const {
  if (!t.hasExitTime) return true;
  const bool loop = controller_->states[static_cast<std::size_t>(state_)].loop;
  // Here the exit point stays reached once passed, so a condition that becomes true later can
  // still fire the transition.
  if (!loop || t.exitTime >= 1.f) return now >= t.exitTime;
  // Looping: the last round whose exit point has been reached must have been reached in this step.
  const float round = std::floor(now - t.exitTime);
  // With exitTime 0.25, a step from 1.1 to 1.3 gives round 1, and the point 1.25 lies after 1.1,
  // so it counts. The next step, 1.3 to 1.5, again finds 1.25, which is now behind it. A round of
  // -1 means the first exit point is still ahead.
  return round >= 0.f && round + t.exitTime > before;
}

// All conditions must hold, so an empty list holds; a condition on an unknown parameter blocks the
// transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const int p = controller_->ParameterIndex(c.parameter);
    if (p < 0) return false;
    const Value& v = values_[static_cast<std::size_t>(p)];
    const bool isInt =
        controller_->parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Int;
    // Greater and Less work on ints and floats alike, so the int is converted here to compare with
    // the float threshold.
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is cut to a whole number first, so 2.7 compares as 2.
        holds = v.i == static_cast<int>(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        holds = v.i != static_cast<int>(c.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Step(float deltaTime) {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& current = controller_->states[static_cast<std::size_t>(state_)];
  // Taken before the time advances, because ExitTimeReached needs both ends of the step.
  const float before = NormalizedTime();
  // Both speeds multiply: 0.02 seconds at animator speed 2 and state speed 0.5 advance the state
  // by 0.02. The sum is kept as a double so that small steps are not lost in a long-running state.
  stateTime_ += static_cast<double>(deltaTime) * speed * current.speed;
  const float now = NormalizedTime();

  const AnimatorTransition* fired = nullptr;
  // The first pass looks at transitions from any state, the second at those of the current state;
  // the second is skipped once the first has found one.
  for (bool fromAny : {true, false}) {
    for (const AnimatorTransition& t : controller_->transitions) {
      const bool matches =
          fromAny ? t.from == AnimatorController::kAnyState : t.from == current.name;
      // A transition from any state does not restart the state it leads to.
      if (!matches || (fromAny && t.to == current.name)) continue;
      if (ExitTimeReached(t, before, now) && ConditionsHold(t)) {
        fired = &t;
        break;
      }
    }
    if (fired) break;
  }
  if (!fired) return;
  // Only triggers are cleared; bools and numbers keep their values. Triggers read by transitions
  // that did not fire stay set.
  for (const AnimatorCondition& c : fired->conditions) {
    const int p = controller_->ParameterIndex(c.parameter);
    if (p >= 0 &&
        controller_->parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(p)].b = false;
  }
  // Time beyond the exit point is not carried over, as Enter starts the target at 0.
  Enter(controller_->StateIndex(fired->to));
}

void Animator::OnEnable() {
  // The restart waits until the next enable, so a disabled animator still reports the state it
  // stopped in. On the first enable needsRebind_ is false, which keeps a state or parameters set
  // beforehand.
  if (needsRebind_) Rebind();
  needsRebind_ = false;
  engine().system<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  needsRebind_ = !keepAnimatorStateOnDisable;
  engine().system<AnimationSystem>().Remove(*this);
}

}  // namespace engine
