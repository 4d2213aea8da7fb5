#pragma once
// State-machine controllers (content/controllers/NAME.json): parameters, states
// and the transitions between them. Parsed once, shared by every Animator using them.
//
//   {"parameters": [{"name": "running", "type": "bool", "default": false},
//                   {"name": "speed", "type": "float"}, {"name": "n", "type": "int"},
//                   {"name": "hit", "type": "trigger"}],
//    "default_state": "idle",
//    "states": [{"name": "idle", "tag": "calm", "length": 1.5, "speed": 1, "loop": true, "clip": "idle"}],
//    "transitions": [{"from": "idle" | "any", "to": "run",
//                     "conditions": [{"param": "running", "mode": "if"}],
//                     "has_exit_time": false, "exit_time": 1, "duration": 0.25,
//                     "can_transition_to_self": false}]}
//
// Condition modes: if / if_not (bool; "if" also takes a trigger), greater / less
// (float, int), equals / not_equal (int).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParamType { Bool, Float, Int, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParam {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Bool;
    float default_value = 0.f;  // bools and triggers: 0 or 1
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1.f;  // seconds of the state's clip at speed 1
    float speed = 1.f;
    bool loop = false;
    std::string clip;  // optional: played on the object's clip player while the state runs
};

struct AnimatorCondition {
    int param = 0;  // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 1.f;  // normalised time of the source state
    float duration = 0.f;   // seconds of cross-fade
    bool can_transition_to_self = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParam> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order
    int default_state = 0;

    int find_state(std::string_view name) const;
    int find_param(std::string_view name) const;
};

// Parses controller JSON; nullopt with `error` saying what is wrong and where.
std::optional<AnimatorController> parse_animator_controller(std::string_view text, std::string& error);

// The controller content/controllers/NAME.json, parsed once and cached; null with
// `error` naming the file and what is wrong.
std::shared_ptr<const AnimatorController> get_animator_controller(std::string_view name, std::string& error);
// Caches a controller parsed from text under `name` (test fixtures).
std::shared_ptr<const AnimatorController> add_animator_controller_text(std::string_view name, std::string_view text,
                                                                       std::string& error);
void clear_animator_controllers();

}  // namespace engine
