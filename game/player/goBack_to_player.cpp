/*
 * Waits idle until start_backing() arrives, then update() flies the object to the player's current
 * position while facing the target. On arrival it clears the shared golden-bullet flag and
 * destroys itself.
 */
#include "game/player/goBack_to_player.h"

#include "engine/core/world.h"
#include "game/player/golden_effect_controller.h"
#include "game/shared/names.h"

namespace game {

void goBack_to_player::start() { player_trans = engine::find_with_tag(tags::Player); }

void goBack_to_player::start_backing(engine::Ref<engine::GameObject> target) {
    start_going_back = true;
    target_obj = target;
}

void goBack_to_player::update() {
    if (!start_going_back) return;
    auto& t = transform();
    // Looking at its own position would give no direction. Once the target is gone, the last
    // facing is kept.
    if (target_obj && target_obj->transform().position() != t.position())
        t.look_at(target_obj->transform().position());
    // With no player, home is the object's own position, so it arrives in the same frame and the
    // flag is still cleared.
    const engine::vec3 home = player_trans ? player_trans->transform().position() : t.position();
    t.set_position(engine::move_towards(t.position(), home, speed * engine::time().delta_time));
    if (glm::distance(t.position(), home) > kArrivedWithin) return;
    start_going_back = false;
    golden_effect_controller::is_golden_bullet = false;
    engine::destroy(&game_object());
}

VARNOK_REGISTER(goBack_to_player) {
    reg.field("speed", &goBack_to_player::speed).handler("start_backing", &goBack_to_player::start_backing);
}

}  // namespace game
