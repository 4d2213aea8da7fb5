#pragma once
// The state-machine controller player: parameters set by game code drive the
// transitions of a controller from content/controllers/.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"

namespace engine {

class AnimSystem;
class Animation;

// A state as readers see it.
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;  // null: no controller, or no state (next_state outside transitions)
    // Time over the state's length at its speed; the integer part counts completed loops.
    float normalized_time = 0.f;

    bool is_name(std::string_view name) const { return state && state->name == name; }
    bool is_tag(std::string_view tag) const { return state && state->tag == tag; }
    float length() const { return state ? state->length : 0.f; }
    const std::string& name() const;
};

class Animator : public Component {
public:
    std::string controller;  // content/controllers/NAME.json
    float speed = 1.f;

    // Parameters. A name the controller lacks, or of another type, is logged once and ignored.
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires (and clears it) or it is reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);

    // The state machine as the previous frame left it: a transition fired in
    // this frame is seen from the next one, and every reader of a frame sees the same.
    const AnimatorStateInfo& current_state() const;
    const AnimatorStateInfo& next_state() const;  // the destination while in a transition
    bool is_in_transition() const;
    // Jumps to a state (cancelling any transition), seen from the next frame.
    void play(std::string_view state, float normalized_time = 0.f);
    // False while the controller is missing or malformed (then nothing happens).
    bool has_controller() const;

    Animator();
    ~Animator() override;
    void awake() override;
    void on_destroy() override;

    // ---- the anim system ----
    void evaluate(float dt);  // once per frame, scaled time
    void publish();           // at the start of each frame

private:
    struct Value {
        double number = 0.0;  // floats, and ints for greater and less
        int integer = 0;      // ints
        bool flag = false;    // bools and triggers
    };
    struct Live {
        AnimatorStateInfo current, next;
        bool in_transition = false;
        float transition_time = 0.f, transition_duration = 0.f;
    };
    bool ensure_loaded() const;
    int param(std::string_view name, AnimatorParamType type, bool triggers_too = false) const;
    bool holds(const AnimatorTransition& t) const;
    void fire(const AnimatorTransition& t);
    void enter(int state, float fade);
    void start_clip(const AnimatorState& s, float fade);
    void advance(AnimatorStateInfo& info, float dt) const;

    // Loaded on first use, so a controller named after awake (code-made animators) is found.
    mutable std::shared_ptr<const AnimatorController> ctrl_;
    mutable std::string loaded_name_;
    mutable bool load_tried_ = false;
    mutable bool start_default_clip_ = false;
    mutable std::vector<Value> values_;
    mutable std::vector<std::string> logged_;
    mutable Live live_;        // the working state
    mutable Live published_;   // what readers see
    std::shared_ptr<AnimSystem> system_;
};

}  // namespace engine
