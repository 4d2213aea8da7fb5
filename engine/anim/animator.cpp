/*
 * Runs a parameter-driven state machine on two copies of its state: a working one that evaluation
 * and play change, and a published one that readers get. Setters write into a value table laid out
 * like the controller's parameters; evaluate advances the clocks, tests the transitions against
 * that table and enters the target of the first that holds. Apart from a fresh load, changes reach
 * readers only when publish copies the working state across. The controller is looked up on first
 * use, and again when its name differs from the one last tried.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

const std::string& AnimatorStateInfo::name() const {
    // The static gives the returned reference an object that outlives the call when there is no
    // state.
    static const std::string none;
    return state ? state->name : none;
}

Animator::Animator() = default;

Animator::~Animator() { on_destroy(); }

void Animator::awake() {
    system_ = AnimSystem::of(game_object().world());
    system_->add(*this);
}

// The destructor calls this as well, so it can run twice; the reset pointer turns the second run
// into a no-op.
void Animator::on_destroy() {
    if (system_) system_->remove(*this);
    system_.reset();
}

// ---- the controller ----

bool Animator::ensure_loaded() const {
    // A failed load is remembered like a good one, so the same bad name is neither looked up nor
    // logged again each frame.
    if (load_tried_ && loaded_name_ == controller) return ctrl_ != nullptr;
    load_tried_ = true;
    loaded_name_ = controller;
    ctrl_.reset();
    // Values are indexed by the old controller's parameters and both Live copies point into its
    // states, so all of them go with it.
    values_.clear();
    live_ = published_ = Live{};
    std::string error = controller.empty() ? std::string("no controller named") : std::string();
    if (!controller.empty()) ctrl_ = get_animator_controller(controller, error);
    if (!ctrl_) {
        log("Animator '" + name() + "': " + error + "; it stays idle");
        return false;
    }
    for (const AnimatorParam& p : ctrl_->parameters) {
        Value v;
        v.flag = p.default_value != 0.f;
        // 2147483520 is the largest float below 2^31, so the cast cannot overflow: a default of
        // 3e9 becomes 2147483520.
        v.integer = static_cast<int>(std::clamp(p.default_value, -2147483520.f, 2147483520.f));
        // For an int both fields hold the same whole number: a default of 2.7 gives integer 2 and
        // number 2.0.
        v.number = p.type == AnimatorParamType::Int ? v.integer : p.default_value;
        values_.push_back(v);
    }
    live_.current.state = &ctrl_->states[static_cast<std::size_t>(ctrl_->default_state)];
    published_ = live_;
    start_default_clip_ = true;  // at the first evaluation: loading may happen inside a reader
    return true;
}

bool Animator::has_controller() const { return ensure_loaded(); }

// ---- parameters ----

int Animator::param(std::string_view n, AnimatorParamType type, bool triggers_too) const {
    // The index returned fits both the controller's parameters and values_, which are filled in
    // the same order; -1 means there is nothing to read or write.
    if (!ensure_loaded()) return -1;
    int i = ctrl_->find_param(n);
    if (i >= 0) {
        AnimatorParamType t = ctrl_->parameters[static_cast<std::size_t>(i)].type;
        if (t == type || (triggers_too && t == AnimatorParamType::Trigger)) return i;
    }
    if (std::find(logged_.begin(), logged_.end(), n) == logged_.end()) {
        logged_.emplace_back(n);
        log("Animator '" + name() + "': controller '" + controller + "' has no " +
            (i < 0 ? "parameter '" : "parameter of that type named '") + std::string(n) + "'");
    }
    return -1;
}

void Animator::set_bool(std::string_view n, bool value) {
    if (int i = param(n, AnimatorParamType::Bool); i >= 0) values_[static_cast<std::size_t>(i)].flag = value;
}
bool Animator::get_bool(std::string_view n) const {
    int i = param(n, AnimatorParamType::Bool, true);
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}
void Animator::set_float(std::string_view n, float value) {
    if (int i = param(n, AnimatorParamType::Float); i >= 0) values_[static_cast<std::size_t>(i)].number = value;
}
float Animator::get_float(std::string_view n) const {
    int i = param(n, AnimatorParamType::Float);
    return i >= 0 ? static_cast<float>(values_[static_cast<std::size_t>(i)].number) : 0.f;
}
void Animator::set_integer(std::string_view n, int value) {
    if (int i = param(n, AnimatorParamType::Int); i >= 0) {
        // Both fields must change together: Equals and NotEqual read integer, Greater and Less
        // read number.
        values_[static_cast<std::size_t>(i)].integer = value;
        values_[static_cast<std::size_t>(i)].number = value;
    }
}
int Animator::get_integer(std::string_view n) const {
    int i = param(n, AnimatorParamType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].integer : 0;
}
void Animator::set_trigger(std::string_view n) {
    if (int i = param(n, AnimatorParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].flag = true;
}
void Animator::reset_trigger(std::string_view n) {
    if (int i = param(n, AnimatorParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].flag = false;
}

// ---- reading the state ----

const AnimatorStateInfo& Animator::current_state() const {
    // A read before the first evaluation loads the controller here, so the default state is
    // already visible.
    ensure_loaded();
    return published_.current;
}

const AnimatorStateInfo& Animator::next_state() const {
    ensure_loaded();
    return published_.next;
}

bool Animator::is_in_transition() const {
    ensure_loaded();
    return published_.in_transition;
}

void Animator::publish() {
    if (ensure_loaded()) published_ = live_;
}

// ---- running the machine ----

void Animator::play(std::string_view state, float normalized_time) {
    if (!ensure_loaded()) return;
    int s = ctrl_->find_state(state);
    if (s < 0) {
        log("Animator '" + name() + "': controller '" + controller + "' has no state '" + std::string(state) + "'");
        return;
    }
    // A fade of zero makes the switch immediate and sets the time to 0, so the requested time has
    // to be stored afterwards.
    enter(s, 0.f);
    live_.current.normalized_time = std::isfinite(normalized_time) ? normalized_time : 0.f;
}

// All conditions must pass, and an empty list passes; the exit time is tested last, against the
// working state rather than the published one.
bool Animator::holds(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.param)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.flag; break;
            case ConditionMode::IfNot: ok = !v.flag; break;
            // number is a double, so an int such as 16777217, which a float would round to
            // 16777216, is compared exactly.
            case ConditionMode::Greater: ok = v.number > static_cast<double>(c.threshold); break;
            case ConditionMode::Less: ok = v.number < static_cast<double>(c.threshold); break;
            // Whole numbers compared as doubles: no cast of a large threshold to int.
            case ConditionMode::Equals: ok = v.integer == std::trunc(static_cast<double>(c.threshold)); break;
            // The threshold loses its fraction: with 2.9, an integer of 2 counts as equal and this
            // test fails.
            case ConditionMode::NotEqual: ok = v.integer != std::trunc(static_cast<double>(c.threshold)); break;
        }
        if (!ok) return false;
    }
    if (!t.has_exit_time) return true;
    // With exit_time 0.75, a looping state at 2.8 passes on its fraction 0.8, while at 3.1 the
    // fraction 0.1 does not.
    const AnimatorStateInfo& cur = live_.current;
    // Below 1, a looping state's exit time comes round on every loop.
    if (cur.state->loop && t.exit_time < 1.f) return cur.normalized_time - std::floor(cur.normalized_time) >= t.exit_time;
    // Here completed loops count too: an exit_time of 2.5 on a looping state waits for two and a
    // half loops.
    return cur.normalized_time >= t.exit_time;
}

void Animator::fire(const AnimatorTransition& t) {
    // Triggers this transition tests are used up, so one set_trigger cannot fire it again;
    // triggers it does not test stay set.
    for (const AnimatorCondition& c : t.conditions)
        if (ctrl_->parameters[static_cast<std::size_t>(c.param)].type == AnimatorParamType::Trigger)
            values_[static_cast<std::size_t>(c.param)].flag = false;
    enter(t.to, t.duration);
}

void Animator::enter(int index, float fade) {
    const AnimatorState& s = ctrl_->states[static_cast<std::size_t>(index)];
    if (fade > 0.f) {
        // During a fade the source stays in current and the target waits in next; evaluate moves
        // it over when the time is up.
        live_.next = {&s, 0.f};
        live_.in_transition = true;
        live_.transition_time = 0.f;
        live_.transition_duration = fade;
    } else {
        live_.current = {&s, 0.f};
        live_.next = {};
        live_.in_transition = false;
    }
    start_clip(s, fade);
}

void Animator::start_clip(const AnimatorState& s, float fade) {
    // A state without a clip leaves the clip player as it is.
    if (s.clip.empty()) return;
    Animation* clips = get_component<Animation>();
    if (!clips) return;
    if (fade > 0.f) {
        clips->cross_fade(s.clip, fade);
    } else {
        clips->stop(s.clip);  // entering a state starts its clip over
        clips->play(s.clip);
    }
    // Together with the step in evaluate, this uses the same speed product for the clip as for the
    // state's clock.
    clips->set_speed(s.clip, s.speed * speed);
}

void Animator::advance(AnimatorStateInfo& info, float dt) const {
    // A step of 0.3 s at state speed 2 and length 1.5 adds 0.4. The length must not be zero.
    if (info.state) info.normalized_time += dt * info.state->speed / info.state->length;
}

void Animator::evaluate(float dt) {
    if (!ensure_loaded()) return;
    const float step = dt * speed;
    // With zero or negative scaled time the whole machine holds: no transition is tested, and a
    // pending default clip keeps waiting.
    if (step <= 0.f) return;
    if (start_default_clip_) {
        start_default_clip_ = false;
        start_clip(*live_.current.state, 0.f);
    }
    advance(live_.current, step);
    if (live_.in_transition) {
        advance(live_.next, step);
        // The fade runs on the animator's speed but not the state's: at speed 2, a 0.25 s fade
        // takes 0.125 s of frame time.
        live_.transition_time += step;
        if (live_.transition_time >= live_.transition_duration) {
            // The target keeps the time it gathered during the fade; its own transitions are first
            // tested at the next evaluation.
            live_.current = live_.next;
            live_.next = {};
            live_.in_transition = false;
        }
        return;  // transitions are not interrupted
    }
    // The state pointer always points into this vector, so the difference is its index.
    const int current = static_cast<int>(live_.current.state - ctrl_->states.data());
    // The first match in list order wins, and at most one fires per call, so a chain of
    // transitions takes several frames.
    for (const AnimatorTransition& t : ctrl_->transitions) {
        if (t.from >= 0 && t.from != current) continue;
        // Without this, an any-state transition whose conditions stay true would keep re-entering
        // its own target.
        if (t.from < 0 && t.to == current && !t.can_transition_to_self) continue;
        if (holds(t)) {
            fire(t);
            break;
        }
    }
}

VARNOK_REGISTER(Animator) { reg.field("controller", &Animator::controller).field("speed", &Animator::speed); }

}  // namespace engine
