/*
 * Looks up states and parameters of a controller by name and checks that the whole description
 * fits together. The index lookups do a linear search and return -1 when nothing matches, and the
 * pointer lookups build on them. Validate uses the same lookups to resolve the names in
 * transitions and conditions, and stops at the first problem. FindState and FindParameter point
 * into the vectors, so their results last only until those vectors change.
 */
#include "engine/animation/animator_controller.h"

#include <set>

namespace engine {
namespace {

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

bool Fits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  switch (mode) {
    case M::If:
      return type == T::Bool || type == T::Trigger;
    // A trigger is left out here: it can be tested for being set, not for being unset.
    case M::IfNot:
      return type == T::Bool;
    case M::Greater:
    case M::Less:
      return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
      return type == T::Int;
  }
  // Reached only by a mode value outside the enum.
  return false;
}

}  // namespace

int AnimatorController::StateIndex(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  const int i = StateIndex(stateName);
  return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

int AnimatorController::ParameterIndex(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
  const int i = ParameterIndex(parameterName);
  return i < 0 ? nullptr : &parameters[static_cast<std::size_t>(i)];
}

// Gives -1 without states and also when defaultState names no state; Validate reports both cases.
int AnimatorController::DefaultStateIndex() const {
  if (states.empty()) return -1;
  return defaultState.empty() ? 0 : StateIndex(defaultState);
}

std::string AnimatorController::Validate() const {
  if (states.empty()) return "a controller needs at least one state";
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    const std::string where = "states[" + std::to_string(i) + "]";
    if (s.name.empty()) return where + ": a state needs a name";
    // A state with this name could not be told apart from the any-state marker in a transition's
    // `from`.
    if (s.name == kAnyState) return where + ": " + Quoted(kAnyState) + " is not a state name";
    if (!names.insert(s.name).second) return where + ": a second state named " + Quoted(s.name);
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with negative lengths.
    if (!(s.length >= 0.f)) return where + ": the length of " + Quoted(s.name) + " is negative";
  }
  if (!defaultState.empty() && !FindState(defaultState))
    return "defaultState: no state named " + Quoted(defaultState);
  // Parameters have their own set of names, so a parameter may share its name with a state.
  names.clear();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string& n = parameters[i].name;
    const std::string where = "parameters[" + std::to_string(i) + "]";
    if (n.empty()) return where + ": a parameter needs a name";
    if (!names.insert(n).second) return where + ": a second parameter named " + Quoted(n);
  }
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    const std::string where = "transitions[" + std::to_string(i) + "]";
    if (t.from != kAnyState && !FindState(t.from))
      return where + ".from: no state named " + Quoted(t.from);
    if (!FindState(t.to)) return where + ".to: no state named " + Quoted(t.to);
    // Without this rule the transition would fire on the first step in its source state, since an
    // empty condition list holds.
    if (t.conditions.empty() && !t.hasExitTime)
      return where + ": a transition needs conditions or an exit time";
    if (t.hasExitTime && !(t.exitTime >= 0.f)) return where + ".exitTime is negative";
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
      const AnimatorCondition& c = t.conditions[k];
      // Paths count from 0, for example "transitions[0].conditions[1]" for the second condition of
      // the first transition.
      const std::string at = where + ".conditions[" + std::to_string(k) + "]";
      const AnimatorParameter* p = FindParameter(c.parameter);
      if (!p) return at + ": no parameter named " + Quoted(c.parameter);
      // The parameter must be found first, as its type decides which modes are allowed.
      if (!Fits(c.mode, p->type))
        return at + ": the mode does not fit the type of " + Quoted(c.parameter);
    }
  }
  return {};
}

}  // namespace engine
