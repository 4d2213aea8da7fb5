/*
 * Fires a mounted weapon at the player's position. update() aims each frame of play and, until
 * can_fire is set by a message or by the player coming near, checks the distance; after that it
 * calls shoot(), which paces the shots. Weapons with rockets count their shots and draw a new mode
 * when the current one's quota is used up.
 */
#include "game/enemies/fire/enemy_weapon_controller.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/fire/enemy_bullet_mover.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kDistanceCheckEvery = 5;
}

void enemy_weapon_controller::start() {
    player = engine::find_with_tag(tags::Player);
    // Taken once: aiming and shots use this point, while the range check reads the player's
    // current position.
    if (player) player_pos = player->transform().position();
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
    if (has_rocket) {
        // Saved before draw_mode() overwrites fire_rate.
        simple_fire_rate = fire_rate;
        rocket_fire_rate = kRocketFireRate;
        draw_mode();
    }
}

void enemy_weapon_controller::draw_mode() {
    // The upper bound is excluded, so this is an even draw between 0 and 1.
    fire_rocket_on = engine::random::range(0, 2) == 1;
    fire_rate = fire_rocket_on ? rocket_fire_rate : simple_fire_rate;
}

void enemy_weapon_controller::update() {
    if (gui_script && gui_script->Mode != PlayMode::playing) return;
    if (player_pos != transform().position()) transform().look_at(player_pos);
    if (can_fire) {
        shoot();
        return;
    }
    if (++counter < kDistanceCheckEvery) return;
    counter = 0;
    if (!player) return;
    const engine::vec3 root = transform().root().transform().position();
    // Measured from the top of the hierarchy, not from the weapon. With the default min_distance
    // of 0 this never holds, and only start_firing() switches the weapon on.
    if (glm::distance(player->transform().position(), root) < min_distance) can_fire = true;
}

void enemy_weapon_controller::start_firing() { can_fire = true; }

engine::GameObject* enemy_weapon_controller::spawn_at_muzzle(const engine::TemplateRef& prefab) {
    if (!prefab || bullet_pos.empty()) {
        engine::log("enemy_weapon_controller: '" + name() + "' has no projectile template or muzzle");
        return nullptr;
    }
    auto muzzle = bullet_pos[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(bullet_pos.size())))];
    const engine::vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    auto* copy = engine::world().instantiate(prefab, from, engine::identity_rotation());
    auto* mover = copy ? copy->get_component<enemy_bullet_mover>() : nullptr;
    if (mover) {
        const auto c = static_cast<float>(engine::random::range(0, 4));
        const auto d = static_cast<float>(engine::random::range(0, 4));
        // Scatters shots by 0 to 3 whole units along world x and y.
        mover->target = player_pos + engine::vec3(c, d, 0.f);
        if (mover->target != from) copy->transform().look_at(mover->target);
    }
    return copy;
}

void enemy_weapon_controller::shoot() {
    if (tutorial::tut_heli) return;
    const float now = static_cast<float>(engine::time().time);
    // next_fire_time holds the time of the last shot: after a rocket at 10 s with a rate of 3, the
    // next shot comes only after 13 s.
    if (now <= next_fire_time + fire_rate) return;
    next_fire_time = now;
    if (has_rocket && fire_rocket_on) {
        spawn_at_muzzle(rocket_prefab);
        if (auto* sound = engine::find_with_tag(tags::interactive_sound)) sound->send_message(msg::Rocket_Vocals);
        number_of_fire += 1;
        can_fire_change(1);
    } else {
        spawn_at_muzzle(bullet_prefab);
        // Without rockets there is no mode to draw, so shots are not counted.
        if (!has_rocket) return;
        number_of_fire += 1;
        can_fire_change(kBulletsPerDraw);
    }
}

// The new draw may give the same mode again. A rocket uses up its turn in one shot, bullets in 50,
// which take at least 2 s at a rate of 0.04.
void enemy_weapon_controller::can_fire_change(int max) {
    if (number_of_fire < max) return;
    number_of_fire = 0;
    draw_mode();
}

VARNOK_REGISTER(enemy_weapon_controller) {
    reg.field("fire_rate", &enemy_weapon_controller::fire_rate)
        .field("min_distance", &enemy_weapon_controller::min_distance)
        .field("bullet_prefab", &enemy_weapon_controller::bullet_prefab)
        .field("rocket_prefab", &enemy_weapon_controller::rocket_prefab)
        .field("bullet_pos", &enemy_weapon_controller::bullet_pos)
        .field("has_rocket", &enemy_weapon_controller::has_rocket)
        .handler("start_firing", &enemy_weapon_controller::start_firing)
        .handler("shoot", &enemy_weapon_controller::shoot)
        .handler("can_fire_change", &enemy_weapon_controller::can_fire_change);
}

}  // namespace game
