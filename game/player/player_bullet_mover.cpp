#include "game/player/player_bullet_mover.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/bullet_impact.h"
#include "game/player/target_rules.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kHeadShotDamage = 10000.f;
}  // namespace

void player_bullet_mover::start() {
    // The target must be in place before start() runs, since a zero vector is read as no target.
    if (target == engine::vec3{0.f}) {
        delivered = true;  // nothing to fly to
        engine::destroy(&game_object());
    }
    engine::destroy(&game_object(), kLifetime);
    const engine::vec3 to = target - transform().position();
    // A bullet already at its target has no direction to look along.
    if (glm::dot(to, to) > 0.f) transform().set_rotation(engine::look_rotation(to));
}

void player_bullet_mover::update() {
    if (delivered) return;
    // Exact comparison works because move_towards lands on the target instead of passing it; the
    // arrival is then handled on the next frame.
    if (transform().position() == target) {
        arrive();
        delivered = true;
        engine::destroy(&game_object());
        return;
    }
    transform().set_position(engine::move_towards(transform().position(), target, kSpeed * engine::time().delta_time));
}

void player_bullet_mover::arrive() {
    engine::GameObject* obj = target_object.get();
    if (is_rocket) {
        if (obj && (obj->compare_tag(tags::blocker) || obj->compare_tag(tags::explosion_barrel))) {
            explode_here();
            if (!is_call) {
                is_call = true;
                if (auto* area = engine::find_with_tag(tags::rocket_damage_controller)) {
                    area->send_message(msg::rocket_hit, engine::Value(&game_object()));
                } else {
                    engine::log("player_bullet_mover: no rocket_damage_controller for the rocket's blast");
                }
            }
        } else if (obj && is_enemy(*obj)) {
            explode_here();
            damage_is = 7500.f;
            deliver_damage(struck(*obj), damage_is);
        }
        return;
    }
    if (obj) {
        if (auto* fx = get_component<bullet_impact>()) fx->strike(*obj, impact_point, impact_normal);
    }
    if (obj && is_enemy(*obj)) {
        deliver_damage(struck(*obj), damage_is);
        // The player's health component raises the level's alarm once.
        if (auto* player = engine::find_with_tag(tags::Player)) player->send_message(msg::alarm_enemies, {}, false);
        // The fight is on: the music turns to its combat track.
        if (auto* music = engine::find_with_tag(tags::music)) music->send_message(msg::fight_started, {}, false);
    } else if (obj && obj->compare_tag(tags::explosion_barrel)) {
        obj->send_message(msg::explode_barrel);
        engine::world().emit_with("bullet_delivered", [&]() -> nlohmann::json {
            return {{"to", obj->path()}, {"message", "explode_barrel"}};
        });
    }
}

engine::GameObject& player_bullet_mover::struck(engine::GameObject& obj) {
    // A bird flies inside the level's layout, so the top of its hierarchy is the
    // layout; anything else is hit through its root (a soldier's limb, say).
    return is_bird(obj) ? obj : obj.transform().root();
}

void player_bullet_mover::explode_here() {
    if (explosion) engine::world().instantiate(explosion, transform().position(), engine::identity_rotation());
}

void player_bullet_mover::deliver_damage(engine::GameObject& root, float damage) {
    engine::world().emit_with("bullet_delivered", [&]() -> nlohmann::json {
        return {{"to", root.path()}, {"message", "damage_is"}, {"damage", damage}, {"rocket", is_rocket}};
    });
    const bool was_soldier = root.compare_tag(tags::enemy_soldier);
    root.send_message(msg::damage_is, damage);
    // The hit marker: a head shot (the gun's 10000), a kill (the soldier fell to
    // this bullet) or a body hit; every hit of the player's own shots shows one.
    const int kind = damage >= kHeadShotDamage ? 1 : was_soldier && root.compare_tag(tags::dead_soldier) ? 2 : 0;
    if (auto* hud = engine::find_with_tag(tags::ingamegui)) hud->send_message(msg::show_hit_marker, kind, false);
}

VARNOK_REGISTER(player_bullet_mover) {
    reg.field("target", &player_bullet_mover::target)
        .field("target_object", &player_bullet_mover::target_object)
        .field("impact_point", &player_bullet_mover::impact_point)
        .field("impact_normal", &player_bullet_mover::impact_normal)
        .field("damage_is", &player_bullet_mover::damage_is)
        .field("is_rocket", &player_bullet_mover::is_rocket)
        .field("explosion", &player_bullet_mover::explosion);
}

}  // namespace game
