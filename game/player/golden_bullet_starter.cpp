/*
 * Separates the launch effects from the bullet, then sends the messages that start its flight and
 * its moving sound.
 */
#include "game/player/golden_bullet_starter.h"

#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kMuzzleFor = 1.f;
constexpr float kBarrelFor = 0.5f;
}  // namespace

void golden_bullet_starter::on_enable() { send_message(msg::play_fire_sound, {}, false); }

void golden_bullet_starter::start() {
    // Both are detached before start_moving goes out, otherwise they would be carried along with
    // the bullet as its children.
    if (barrel_obj) barrel_obj->transform().set_parent(nullptr);
    if (muzzle) muzzle->transform().set_parent(nullptr);
    reached = true;
    if (muzzle) {
        muzzle->set_active(true);
        // Detached objects no longer go with the bullet, so each gets its own removal time.
        engine::destroy(muzzle.get(), kMuzzleFor);
    }
    send_message(msg::start_moving, {}, false);
    if (barrel_obj) engine::destroy(barrel_obj.get(), kBarrelFor);
    send_message(msg::play_moving_sound, {}, false);
}

VARNOK_REGISTER(golden_bullet_starter) {
    reg.field("barrel_obj", &golden_bullet_starter::barrel_obj).field("muzzle", &golden_bullet_starter::muzzle);
}

}  // namespace game
