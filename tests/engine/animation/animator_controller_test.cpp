/*
 * Checks the reading, writing and validation of animator controllers in JSON. One full sample is
 * parsed and compared field by field, then written out and parsed again to show that the written
 * form is stable. A table of faulty inputs pins the exact error text, which names the path of the
 * offending element, such as states[0] or transitions[0].conditions[0].
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;

// Covers the four parameter types, states with and without optional keys, and transitions with an
// exit time, without one, and from any state ("*"). The tests refer to states and transitions by
// their position, so new entries belong at the end of their lists.
constexpr const char* kLoader = R"({
  "name": "Loader",
  "parameters": [ {"name": "start", "type": "trigger"},
                  {"name": "doTransition", "type": "bool", "default": true},
                  {"name": "level", "type": "float", "default": 0.5},
                  {"name": "step", "type": "int", "default": 2} ],
  "states": [ {"name": "Idle", "length": 1, "loop": true},
              {"name": "Spin", "length": 0.5, "speed": 2},
              {"name": "FadeOut", "length": 2} ],
  "defaultState": "Idle",
  "transitions": [ {"from": "Idle", "to": "Spin", "conditions": [{"parameter": "start", "mode": "if"}]},
                   {"from": "Spin", "to": "FadeOut", "exitTime": 1,
                    "conditions": [{"parameter": "doTransition", "mode": "if"},
                                   {"parameter": "level", "mode": "greater", "threshold": 0.25}]},
                   {"from": "*", "to": "Idle", "conditions": [{"parameter": "step", "mode": "equals", "threshold": 9}]} ]
})";

TEST(AnimatorControllerJson, ReadsStatesParametersAndTransitions) {
  auto read = AnimatorController::FromJson(kLoader);
  ASSERT_TRUE(read) << read.Error();
  // Refers into the result, so read has to outlive it.
  const AnimatorController& c = read.Value();

  EXPECT_EQ(c.name, "Loader");
  ASSERT_EQ(c.states.size(), 3u);
  EXPECT_TRUE(c.states[0].loop);
  EXPECT_EQ(c.states[1].speed, 2.f);
  EXPECT_EQ(c.DefaultStateIndex(), 0);
  ASSERT_NE(c.FindParameter("level"), nullptr);
  EXPECT_EQ(c.FindParameter("level")->defaultFloat, 0.5f);
  EXPECT_EQ(c.FindParameter("step")->defaultInt, 2);
  EXPECT_TRUE(c.FindParameter("doTransition")->defaultBool);
  EXPECT_EQ(c.FindParameter("start")->type, AnimatorParameterType::Trigger);
  ASSERT_EQ(c.transitions.size(), 3u);
  // Whether a transition has an exit time follows from the key being present in the JSON: the
  // first transition has none, while the second gives 1.
  EXPECT_FALSE(c.transitions[0].hasExitTime);
  EXPECT_TRUE(c.transitions[1].hasExitTime);
  EXPECT_EQ(c.transitions[1].conditions[1].mode, AnimatorConditionMode::Greater);
  EXPECT_EQ(c.transitions[2].from, AnimatorController::kAnyState);
}

TEST(AnimatorControllerJson, WritesWhatItReads) {
  const AnimatorController first = AnimatorController::FromJson(kLoader).Value();
  auto again = AnimatorController::FromJson(first.ToJson());
  ASSERT_TRUE(again) << again.Error();
  // Compares the two written forms and not the sample text, whose spacing and left-out defaults
  // need not come back.
  EXPECT_EQ(again.Value().ToJson(), first.ToJson());
  EXPECT_EQ(again.Value().transitions[1].exitTime, 1.f);
  // A missing exit time must stay missing. Written out as 0, it would turn into a real exit time
  // when read again.
  EXPECT_FALSE(again.Value().transitions[0].hasExitTime);
}

struct BadCase {
  const char* name;
  const char* json;
  const char* error;
};

// Lets GoogleTest print the case name when a test fails, instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << c.name; }

class AnimatorControllerErrors : public ::testing::TestWithParam<BadCase> {};

// The whole message is compared, including the common prefix, so the table holds only the part
// after "animator controller: ".
TEST_P(AnimatorControllerErrors, NameTheProblem) {
  auto read = AnimatorController::FromJson(GetParam().json);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.Error(), std::string("animator controller: ") + GetParam().error);
}

// Each input is otherwise valid, so the expected message can only come from the fault the case is
// about. For example, transition_to_nowhere has an exit time, because without one the rule that a
// transition needs conditions or an exit time would be broken too. The misspelt key "lenght" is
// deliberate: unknown keys are refused, not ignored. Indexes in the messages count from 0, so the
// second of two states named 'A' is reported as states[1].
INSTANTIATE_TEST_SUITE_P(
    Animation, AnimatorControllerErrors,
    ::testing::Values(
        BadCase{"not_json", "{states:", "not valid JSON"},
        BadCase{"no_states", R"({"parameters": []})", "states is missing"},
        BadCase{"empty_states", R"({"states": []})", "a controller needs at least one state"},
        BadCase{"unknown_key", R"({"states": [{"name": "A", "lenght": 1}]})",
                "states[0]: unknown key 'lenght'"},
        BadCase{"wrong_value_type", R"({"states": [{"name": "A", "loop": "yes"}]})",
                "states[0].loop must be true or false"},
        BadCase{"duplicate_state", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                "states[1]: a second state named 'A'"},
        BadCase{"unknown_default", R"({"states": [{"name": "A"}], "defaultState": "B"})",
                "defaultState: no state named 'B'"},
        BadCase{"unknown_parameter_type",
                R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "vector"}]})",
                "parameters[0].type: unknown value 'vector'"},
        BadCase{
            "trigger_with_default",
            R"({"states": [{"name": "A"}], "parameters": [{"name": "t", "type": "trigger", "default": true}]})",
            "parameters[0]: a trigger has no default"},
        BadCase{
            "transition_to_nowhere",
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
            "transitions[0].to: no state named 'B'"},
        BadCase{
            "transition_that_never_fires",
            R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
            "transitions[0]: a transition needs conditions or an exit time"},
        BadCase{
            "condition_on_unknown_parameter",
            R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "p", "mode": "if"}]}]})",
            "transitions[0].conditions[0]: no parameter named 'p'"},
        BadCase{"mode_that_does_not_fit",
                R"({"states": [{"name": "A"}], "parameters": [{"name": "f", "type": "float"}],
                    "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "f", "mode": "if"}]}]})",
                "transitions[0].conditions[0]: the mode does not fit the type of 'f'"},
        BadCase{"negative_length", R"({"states": [{"name": "A", "length": -1}]})",
                "states[0]: the length of 'A' is negative"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
