/*
 * Holds the player's counts of air strikes, medic kits and shields, copied from the saved profile
 * and shown on the HUD. Using an air strike or a kit follows one path: check the count, produce
 * the effect, lower the count, save it, emit an item_used event and refresh the HUD. Shields are
 * only displayed here.
 */
#include "game/player/store_item_controller.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/session/in_game_gui.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
// The jet comes in from beside and below the post, so its run starts facing it.
constexpr engine::vec3 kJetOffset{10.f, 2.f, 0.f};
}  // namespace

void store_item_controller::awake() {
    // Done in awake so that the entries are set up before start reads them.
    profile::create(profile::air_strike_count, 1);
    profile::create(profile::medic_pack_count, 1);
    profile::create(profile::shield_count, 0);
}

void store_item_controller::start() {
    calculate_variable_values();
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
    // The refresh inside calculate_variable_values came before the HUD was looked up and had
    // nowhere to go, so it is repeated here.
    set_gui_values();
    player = engine::find_with_tag(tags::Player);
}

// Also a message handler, so counts changed in the profile by other code can be taken over while
// the level runs.
void store_item_controller::calculate_variable_values() {
    air_strike_count = profile::get(profile::air_strike_count);
    medic_pack_count = profile::get(profile::medic_pack_count);
    shield_count = profile::get(profile::shield_count);
    set_gui_values();
}

void store_item_controller::set_gui_values() {
    if (gui_script) gui_script->set_items_gui_values(air_strike_count, medic_pack_count, shield_count);
}

void store_item_controller::bombard_enemies() {
    if (air_strike_count <= 0) return;
    engine::vec3 p{0.f};
    // The strike is aimed at the player, or at the main camera if there is no player, and at the
    // origin if there is neither.
    if (player) p = player->transform().position();
    else if (auto* cam = engine::Camera::main()) p = cam->transform().position();
    if (jet) {
        // With p at (50, 0, 20) the jet starts at (40, -2, 20) and is turned to face p.
        if (auto* copy = engine::world().instantiate(jet, p - kJetOffset, engine::identity_rotation()))
            copy->transform().look_at(p);
    }
    air_strike_count -= 1;
    // Saved at once, so a spent strike stays spent even if the level is left early.
    profile::set(profile::air_strike_count, air_strike_count);
    engine::world().emit_with("item_used", [&]() -> nlohmann::json {
        return {{"item", "air_strike"}, {"left", air_strike_count}};
    });
    set_gui_values();
}

void store_item_controller::use_medic_kit() {
    // The kit works through a message to the player, which resets the damage taken to zero. With
    // no player to receive it, no kit is used up.
    if (!player || medic_pack_count <= 0) return;
    player->send_message(msg::use_medic_kit);
    medic_pack_count -= 1;
    profile::set(profile::medic_pack_count, medic_pack_count);
    engine::world().emit_with("item_used", [&]() -> nlohmann::json {
        return {{"item", "medic_kit"}, {"left", medic_pack_count}};
    });
    set_gui_values();
}

VARNOK_REGISTER(store_item_controller) {
    reg.field("jet", &store_item_controller::jet)
        .handler("bombard_enemies", &store_item_controller::bombard_enemies)
        .handler("use_medic_kit", &store_item_controller::use_medic_kit)
        .handler("calculate_variable_values", &store_item_controller::calculate_variable_values)
        .handler("set_gui_values", &store_item_controller::set_gui_values);
}

}  // namespace game
