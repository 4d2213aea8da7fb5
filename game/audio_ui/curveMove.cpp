#include "game/audio_ui/curveMove.h"

namespace game {

void slide_by(engine::Transform& t, const engine::vec3& offset) {
    t.set_local_position(t.local_position() + t.local_rotation() * offset);
}

void curveMove::awake() { targetToReach = transform().local_position(); }

// From wherever it is now: a panel hidden half-way restarts from there plus the offset.
void curveMove::reset() { slide_by(transform(), quickSlideDistance); }

void curveMove::move_toward(float f) { transform().set_local_position(toward(transform().local_position(), targetToReach, f)); }

VARNOK_REGISTER(curveMove) { describe_curve_step(reg); }

}  // namespace game
