/*
 * Keeps the player's health as damage that counts up to 100, starting below zero when armour was
 * chosen. A hit that is let in adds its damage, flashes the overlay, reports to the HUD and opens
 * a recovery window in which lighter hits are ignored; the recover routine closes it. The same
 * component passes the alarm to soldiers and birds, and plays out a close-range kill that ends in
 * an ordinary make_damage call.
 */
#include "game/player/player_damage_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/player_feedback.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
constexpr int kArmourBase = 100;
constexpr int kArmourPerKind = 20;
constexpr float kOverlayFade = 0.95f;
constexpr float kStoppedBelow = 0.1f;
constexpr float kRagdollDelay = 0.25f;
constexpr float kKillDelay = 1.2f;
constexpr float kCloseRangeHit = 1000.f;
}  // namespace

float player_damage_controller::healed_time_for_level(int level) {
    // Level 10 gives 0.7 s, and the floor of 0.3 s is reached at level 18 (1.2 - 0.9).
    return std::clamp(1.2f - 0.05f * static_cast<float>(level), 0.3f, 1.2f);
}

void player_damage_controller::start() {
    const int k = profile::get(profile::armour_selected, 0);
    if (k == -1) {
        overall_damage = 0.f;
    } else {
        // Armour is a head start below zero: kind 2 starts at -140, so the player can take 240
        // damage before death instead of 100.
        overall_damage = -static_cast<float>(kArmourPerKind * k + kArmourBase);
        const auto shield = profile::shield(k);
        profile::set(shield, std::max(0, profile::get(shield) - 1));
        // Clearing the choice makes the armour last for one start; the next level begins without
        // it unless it is selected again.
        profile::set(profile::armour_selected, -1);
    }
    can_damage = true;
    if (damage_shower_texture) {
        damage_shower_texture->game_object().set_active(false);
        r = damage_shower_texture->color.r;
        g = damage_shower_texture->color.g;
        b = damage_shower_texture->color.b;
    }
    gui_obj = engine::find_with_tag(tags::ingamegui);
    level_no = GameManager::level_no;
    healed_time = healed_time_for_level(level_no);
    // Sent last, once the HUD object is found and the armour counted, so the first report already
    // has the right value.
    health_report();
}

void player_damage_controller::health_report() {
    if (gui_obj) gui_obj->send_message(msg::health_changes, static_cast<int>(overall_damage));
}

void player_damage_controller::hide_overlay() {
    if (!damage_shower_texture) return;
    damage_shower_texture->game_object().set_active(false);
    // update fades the opacity, so it is put back to full for the next showing.
    damage_shower_texture->color = {r, g, b, 1.f};
}

void player_damage_controller::make_damage(float current_damage) {
    // A hit of 12 or more breaks through the recovery window. The old routine must be stopped
    // first, or its timer would end the new hit's window early.
    if (current_damage >= kHeavyHit && !can_damage) {
        stop_routine(recovery_);
        recovery_ = 0;
        can_damage = true;
        hide_overlay();
    }
    // Hits that come during the window are dropped, not saved up for later.
    if (!can_damage || is_player_dead) return;
    can_damage = false;
    // Fire taken starts the fight as surely as fire given.
    if (auto* music = engine::find_with_tag(tags::music)) music->send_message(msg::fight_started, {}, false);
    feedback::vibrate(feedback::kHitStrength, feedback::kHitSeconds);
    overall_damage += current_damage;
    if (overall_damage >= kDeathDamage) {
        is_player_dead = true;
        if (damage_shower_texture) damage_shower_texture->game_object().set_active(false);
        if (gui_obj) gui_obj->send_message(msg::player_dead);
        if (auto* cam = engine::Camera::main())
            cam->game_object().send_message(msg::play_player_killed_sound, {}, false);
    }
    if (damage_shower_texture) {
        // Each hit flashes at full strength: the overlay's opacity is zeroed while
        // play is stopped (the start panel), which used to swallow the first hit's flash.
        damage_shower_texture->color = {r, g, b, 1.f};
        damage_shower_texture->game_object().set_active(true);
    }
    health_report();
    recovery_ = start_routine(recover());
}

engine::Routine player_damage_controller::recover() {
    co_await engine::wait_seconds(healed_time);
    recovery_ = 0;
    can_damage = true;
    hide_overlay();
}

void player_damage_controller::update() {
    if (!damage_shower_texture) return;
    auto& c = damage_shower_texture->color;
    // A nearly stopped game blanks the flash at once. Otherwise it loses 5% of its opacity each
    // frame, which leaves about half after 14 frames.
    if (engine::time().time_scale < kStoppedBelow && c.a > 0.f) c.a = 0.f;
    if (!can_damage && !is_player_dead) c.a *= kOverlayFade;
}

void player_damage_controller::use_medic_kit() {
    overall_damage = 0.f;
    health_report();
}

void player_damage_controller::alarm_enemies() {
    if (flag_alarmed) return;
    // Bullets that hit an enemy keep sending this message, so the flag lets just the first one
    // through to the broadcast.
    flag_alarmed = true;
    engine::world().broadcast(tags::enemy_soldier, msg::start_shooting, {}, false);
    // The level's birds hear the same alarm and dive at the player.
    engine::world().broadcast(tags::bird, msg::start_shooting, {}, false);
}

void player_damage_controller::kill_the_player() {
    if (scraths) scraths->set_active(true);
    if (ingame_panel) ingame_panel->set_active(false);
    start_routine(close_range_kill());
}

engine::Routine player_damage_controller::close_range_kill() {
    co_await engine::wait_seconds(kRagdollDelay);
    if (ragdol_player) {
        engine::vec3 at = transform().position();
        auto* layout = tagged_component<array_start_pos>(tags::env);
        // The body appears at the layout's start position if one is set, otherwise where the
        // player stands.
        if (layout && layout->player_start_pos) at = layout->player_start_pos->transform().position();
        engine::world().instantiate(ragdol_player, at, transform().rotation());
    }
    co_await engine::wait_seconds(kKillDelay);
    // Falls 1.45 s after the kill began. At 1000 it counts as a heavy hit, so a running recovery
    // window can't hold it off, and it outweighs the armour: from -140 it still reaches 860.
    make_damage(kCloseRangeHit);
}

VARNOK_REGISTER(player_damage_controller) {
    reg.field("damage_shower_texture", &player_damage_controller::damage_shower_texture)
        .field("scraths", &player_damage_controller::scraths)
        .field("ingame_panel", &player_damage_controller::ingame_panel)
        .field("ragdol_player", &player_damage_controller::ragdol_player)
        .handler("make_damage", &player_damage_controller::make_damage)
        .handler("kill_the_player", &player_damage_controller::kill_the_player)
        .handler("use_medic_kit", &player_damage_controller::use_medic_kit)
        .handler("alarm_enemies", &player_damage_controller::alarm_enemies);
}

}  // namespace game
