#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "float", "int", "bool" or "trigger", as the JSON form names them.
std::string ToString(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  // The value the parameter starts with (and returns to on Rebind), read by its type.
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test a bool (If also a trigger); Greater / Less a float or int against the threshold;
// Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.f;
};

struct AnimatorState {
  std::string name;
  // Seconds at speed 1. A state of length 0 has always played out (normalized time 1).
  float length = 1.f;
  bool loop = false;
  float speed = 1.f;
};

// A transition fires when all its conditions hold and, with an exit time, once the state's
// normalized time has reached exitTime (for a looping state and an exit time below 1: each time
// the fraction passes it). A transition without conditions needs an exit time.
struct AnimatorTransition {
  // A state name, or kAnyState for a transition that may leave every other state.
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;
};

// A state machine described in data, shared by the animators that play it.
//
// JSON form (unknown keys are errors):
//   { "name": "Logo",
//     "parameters": [ {"name": "loop", "type": "bool", "default": true},
//                     {"name": "start", "type": "trigger"} ],        types: float, int, bool,
//                     trigger
//     "states": [ {"name": "Intro", "length": 1.5, "loop": false, "speed": 1} ],
//     "defaultState": "Intro",                                       optional: the first state
//     "transitions": [ {"from": "Intro", "to": "Idle", "exitTime": 1,  optional: no exit time
//                       "conditions": [ {"parameter": "loop", "mode": "if"} ]} ] }
//   modes: if, ifNot, greater, less, equals, notEqual (the last four with "threshold")
class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "*";

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Empty: the first state.
  std::string defaultState;

  const AnimatorState* FindState(std::string_view stateName) const;
  int StateIndex(std::string_view stateName) const;
  const AnimatorParameter* FindParameter(std::string_view parameterName) const;
  int ParameterIndex(std::string_view parameterName) const;
  int DefaultStateIndex() const;

  // The first thing wrong with the description (unknown names, duplicates, conditions that do
  // not fit their parameter, negative lengths); empty when it is sound.
  std::string Validate() const;

  static platform::Result<AnimatorController> FromJson(std::string_view text);
  std::string ToJson() const;
};

}  // namespace engine
