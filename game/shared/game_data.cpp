#include "game/shared/game_data.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/single_instance.h"
#include "game/shared/profile_keys.h"

namespace game {

game_data* game_data::Instance() { return engine::single_instance<game_data>("game_data"); }

void game_data::Instance(game_data* replacement) { engine::set_single_instance<game_data>(replacement); }

int game_data::get_ist_weapon_no() { return profile::create(profile::weapon_sel_1, *profile::weapon_sel_1.first_run); }

int game_data::chosen_weapon_of(int weapons) {
    const int chosen = get_ist_weapon_no();
    if (chosen >= 1 && chosen <= weapons) return chosen;
    // A stored choice naming no weapon would leave the player unarmed.
    const int first = *profile::weapon_sel_1.first_run;
    engine::log("profile: " + std::string(profile::weapon_sel_1.name) + " = " + std::to_string(chosen) +
                " names no weapon; taking weapon " + std::to_string(first));
    // Kept, so the choice is put right once and not again on every read.
    set_ist_weapon_no(first);
    return first;
}

void game_data::set_ist_weapon_no(int weapon_number) { profile::set(profile::weapon_sel_1, weapon_number); }

VARNOK_REGISTER(game_data) {
    reg.field("ist_clip_size", &game_data::ist_clip_size)
        .field("ist_damage", &game_data::ist_damage)
        .field("zoom", &game_data::zoom)
        .field("stability", &game_data::stability)
        .handler("set_ist_weapon_no", &game_data::set_ist_weapon_no);
}

}  // namespace game
