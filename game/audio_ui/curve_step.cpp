/*
 * Drives an effect from its start state to its end. begin puts the element and the step back, then
 * update advances the step by the paused or the normal rule, and derived classes supply the
 * movement through reset and move_toward.
 */
#include "game/audio_ui/curve_step.h"

#include "engine/core/world.h"
#include "game/shared/play_state.h"

namespace game {

bool house_interstitial_up() { return play::house_interstitial_up; }

void curve_step::show_next(bool on) {
    for (auto& o : next_obj)
        if (o) o->set_active(on);
}

void curve_step::begin() {
    first_time = false;
    once = false;
    show_next(false);
    if (QuickSlideOnEnable) {
        reset();
        incrementStep = 0.f;
    }
    began();
}

void curve_step::start() { begin(); }

void curve_step::on_enable() {
    // The first enabling is left to start, which runs after every awake.
    if (!first_time) begin();
}

void curve_step::update() {
    Rules r = rules();
    if (r.freezes && house_interstitial_up()) return;
    // Tested before the end check, which returns: with reveal_at at 1, the follow-ups would
    // otherwise never be shown.
    if (!once && incrementStep >= r.reveal_at) {
        once = true;
        show_next(true);
    }
    // The step stays at 1 or more, so ended runs again on each further update until a reset;
    // overrides must tolerate repeated calls.
    if (incrementStep >= 1.f) {
        ended();
        return;
    }
    if (engine::time().time_scale <= r.paused_time_scale) {
        incrementStep += r.paused_step;
        move_toward(r.paused_by_curve ? curve.evaluate(incrementStep) : incrementStep);
        return;
    }
    play_step();
}

void curve_step::play_step() {
    move_toward(curve.evaluate(incrementStep));
    incrementStep += speed * engine::time().delta_time;
}

}  // namespace game
