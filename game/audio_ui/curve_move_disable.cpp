/*
 * Replaces the curve-driven step with a linear one that also hides the object on arrival.
 */
#include "game/audio_ui/curve_move_disable.h"

#include "engine/core/world.h"
#include "game/audio_ui/curveMove.h"

namespace game {

void curve_move_disable::reset() {
    // Read before the offset is applied, so each reset slides back to where the object stood at
    // that moment.
    targetToReach = transform().local_position();
    slide_by(transform(), quickSlideDistance);
}

void curve_move_disable::move_toward(float f) {
    transform().set_local_position(toward(transform().local_position(), targetToReach, f));
}

void curve_move_disable::play_step() {
    // The fixed 0.015 keeps the slide going when delta_time is 0: the step then reaches 0.99 in
    // about 66 frames.
    incrementStep += 0.015f + speed * engine::time().delta_time;
    move_toward(incrementStep);
    if (incrementStep >= 0.99f || transform().local_position() == targetToReach) game_object().set_active(false);
}

void curve_move_disable::ended() { game_object().set_active(false); }

VARNOK_REGISTER(curve_move_disable) { describe_curve_step(reg); }

}  // namespace game
