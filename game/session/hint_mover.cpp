/*
 * Chases a soldier that may itself be moving by reading its position anew each frame;
 * get_enemy_obj must supply the soldier before the first update, or the marker destroys itself.
 */
#include "game/session/hint_mover.h"

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace game {

namespace {
constexpr float kSpinDegreesPerSecond = 100.f;
}

void hint_mover::update() {
    auto* soldier = enemy_player.get();
    if (!soldier) {
        engine::destroy(&game_object());
        return;
    }
    auto& t = transform();
    float dt = engine::time().delta_time;
    engine::vec3 target = soldier->transform().position();
    // At the default speed of 25, a 0.02 s frame moves at most 0.5 units.
    t.set_position(engine::move_towards(t.position(), target, speed * dt));
    t.rotate({kSpinDegreesPerSecond * dt, 0.f, 0.f});
    if (t.position() == target) engine::destroy(&game_object());
}

VARNOK_REGISTER(hint_mover) {
    reg.field("speed", &hint_mover::speed).handler("get_enemy_obj", &hint_mover::get_enemy_obj);
}

}  // namespace game
