/*
 * Feeds controller JSON held in string literals to the parser and checks what comes out, then does
 * the same for the cache that keeps controllers by name. One long text covers the good path, where
 * names turn into indexes and left-out entries take defaults. A table of malformed texts then
 * drives a parameterised test that looks for a fragment of the expected message in the returned
 * error. The cache check runs in a fixed order of add, get, failed add and clear, because the
 * cache outlives a single call and the last lookup depends on it being empty.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator_controller.h"

using namespace engine;

namespace {

// The text gives the "any" transition second, yet it must come out at index 0, so the parser
// reorders the list. Conditions keep their own order within a transition.
TEST(ControllerParser, reads_parameters_states_and_transitions_with_any_state_ones_first) {
    std::string err;
    auto c = parse_animator_controller(R"({
        "parameters": [{"name": "speed", "type": "float", "default": 0.1}, {"name": "n", "type": "int", "default": 2.7},
                       {"name": "on", "type": "bool", "default": true}, {"name": "hit", "type": "trigger"}],
        "default_state": "b",
        "states": [{"name": "a", "tag": "t", "length": 2, "speed": 0.5, "loop": true, "clip": "A"}, {"name": "b"}],
        "transitions": [{"from": "a", "to": "b", "has_exit_time": true, "exit_time": 0.75, "duration": 0.1},
                        {"from": "any", "to": "a", "can_transition_to_self": true,
                         "conditions": [{"param": "hit", "mode": "if"}, {"param": "n", "mode": "equals", "threshold": 2}]}]})",
                                       err);
    ASSERT_TRUE(c) << err;
    // ASSERT rather than EXPECT, because the lines below index into the vector and a short one
    // would be read out of bounds.
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_EQ(c->parameters[0].type, AnimatorParamType::Float);
    EXPECT_FLOAT_EQ(c->parameters[0].default_value, 0.1f);
    // The text says 2.7, and the result is 2, so the fraction is dropped rather than rounded up to
    // 3.
    EXPECT_EQ(c->parameters[1].default_value, 2.f) << "ints are whole";
    EXPECT_EQ(c->parameters[2].default_value, 1.f);
    // The name "b" is resolved to its position in the state list, which is 1.
    EXPECT_EQ(c->default_state, 1);
    const AnimatorState& a = c->states[0];
    EXPECT_EQ(a.tag, "t");
    EXPECT_EQ(a.length, 2.f);
    EXPECT_EQ(a.speed, 0.5f);
    EXPECT_TRUE(a.loop);
    EXPECT_EQ(a.clip, "A");
    // State b gives nothing but its name, so this length comes from the default and not from the
    // text.
    EXPECT_EQ(c->states[1].length, 1.f) << "defaults";
    ASSERT_EQ(c->transitions.size(), 2u);
    // -1 stands for "any" in place of a state index, so code that indexes states with `from` has
    // to test for it first.
    EXPECT_EQ(c->transitions[0].from, -1);
    EXPECT_TRUE(c->transitions[0].can_transition_to_self);
    ASSERT_EQ(c->transitions[0].conditions.size(), 2u);
    EXPECT_EQ(c->transitions[0].conditions[1].mode, ConditionMode::Equals);
    // This is the transition written first in the text. Its source "a" is index 0, not to be
    // confused with the -1 above.
    EXPECT_EQ(c->transitions[1].from, 0);
    EXPECT_FLOAT_EQ(c->transitions[1].exit_time, 0.75f);
    EXPECT_FLOAT_EQ(c->transitions[1].duration, 0.1f);
}

// `name` becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits and underscores. `error` is a fragment to search for, not the whole message.
struct Bad {
    const char* name;
    const char* text;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Bad. It makes failures show the case name instead of raw bytes.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

// Positions in the expected messages count from 0: in state_twice the second "a" is reported as
// state 1. To add a case, keep the rest of the text valid, or another error may be reported before
// the one you are after.
const Bad kBad[] = {
    {"not_json", "{\"states\": [", "not valid JSON"},
    {"not_an_object", "[1, 2]", "must be an object"},
    {"no_states", R"({"states": []})", "there are no states"},
    {"unknown_top_entry", R"({"states": [{"name": "a"}], "state": 1})", "unknown entry 'state'"},
    {"state_without_name", R"({"states": [{"tag": "x"}]})", "state 0: 'name' is missing"},
    {"state_twice", R"({"states": [{"name": "a"}, {"name": "a"}]})", "state 1: 'a' is declared twice"},
    {"zero_length", R"({"states": [{"name": "a", "length": 0}]})", "state 0: length must be positive"},
    {"huge_number", R"({"states": [{"name": "a", "length": 1e300}]})", "'length' must be a number of sensible size"},
    {"loop_not_bool", R"({"states": [{"name": "a", "loop": "yes"}]})", "'loop' must be true or false"},
    {"unknown_default", R"({"default_state": "z", "states": [{"name": "a"}]})", "default state 'z'"},
    {"unknown_param_type", R"({"parameters": [{"name": "p", "type": "boolean"}], "states": [{"name": "a"}]})",
     "parameter 0: unknown type 'boolean'"},
    {"param_twice", R"({"parameters": [{"name": "p", "type": "bool"}, {"name": "p", "type": "int"}], "states": [{"name": "a"}]})",
     "parameter 1: 'p' is declared twice"},
    {"float_default_not_number", R"({"parameters": [{"name": "p", "type": "float", "default": true}], "states": [{"name": "a"}]})",
     "'default' must be a number"},
    {"transition_unknown_to", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "has_exit_time": true}]})",
     "transition 0: unknown state 'b'"},
    {"transition_unknown_from", R"({"states": [{"name": "a"}], "transitions": [{"from": "q", "to": "a", "has_exit_time": true}]})",
     "transition 0: unknown state 'q'"},
    {"transition_fires_always", R"({"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
     "needs a condition or an exit time"},
    {"negative_duration", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "has_exit_time": true, "duration": -1}]})",
     "cannot be negative"},
    {"condition_unknown_param", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a",
        "conditions": [{"param": "x", "mode": "if"}]}]})", "(a -> a) condition 0: unknown parameter 'x'"},
    {"condition_unknown_mode", R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "a"}],
        "transitions": [{"from": "a", "to": "a", "conditions": [{"param": "p", "mode": "when"}]}]})", "unknown mode 'when'"},
    {"condition_mode_misfit", R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "a"}],
        "transitions": [{"from": "a", "to": "a", "conditions": [{"param": "p", "mode": "equals"}]}]})",
     "mode 'equals' does not fit parameter 'p'"},
    {"trigger_if_not", R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "a"}],
        "transitions": [{"from": "a", "to": "a", "conditions": [{"param": "t", "mode": "if_not"}]}]})",
     "mode 'if_not' does not fit parameter 't'"},
    {"conditions_not_list", R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": {}}]})",
     "'conditions' must be a list"},
};

// Needs no members of its own. It exists to bind the Bad parameter type to the suite name used by
// TEST_P and the instantiation.
class ControllerErrors : public ::testing::TestWithParam<Bad> {};

TEST_P(ControllerErrors, say_what_is_wrong_and_where) {
    std::string err;
    EXPECT_FALSE(parse_animator_controller(GetParam().text, err));
    // A substring search, so the wording around the fragment may change without breaking the case.
    // The full message is printed when the fragment is not found.
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
}

// The lambda replaces the default numeric suffixes with the case names, so one malformed text can
// be picked out with a test filter.
INSTANTIATE_TEST_SUITE_P(Malformed, ControllerErrors, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerLibrary, caches_by_name_and_names_the_file_on_failure) {
    std::string err;
    auto a = add_animator_controller_text("lib_test", R"({"states": [{"name": "a"}]})", err);
    ASSERT_TRUE(a) << err;
    EXPECT_EQ(a->name, "lib_test");
    // Compares the pointers, not the contents: the lookup must hand back the very object that was
    // added.
    EXPECT_EQ(get_animator_controller("lib_test", err), a);
    EXPECT_FALSE(add_animator_controller_text("lib_bad", "{", err));
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file path. The path is built from the name even though the text came from memory.
    EXPECT_EQ(err.rfind("controllers/lib_bad.json: not valid JSON", 0), 0u) << err;
    // The cache is shared by the whole process, so clearing it also keeps these entries away from
    // later tests.
    clear_animator_controllers();
    EXPECT_FALSE(get_animator_controller("lib_test", err)) << "gone from the cache, and there is no such file";
}

}  // namespace
