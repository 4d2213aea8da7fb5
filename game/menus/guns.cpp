/*
 * Creates the weapon's unlock entry with 0 in awake, then picks one of the two views from it each
 * time the card is enabled.
 */
#include "game/menus/guns.h"

#include "game/menus/menu_common.h"
#include "game/shared/profile_keys.h"

namespace game {

void guns::awake() {
    weapon_string = std::to_string(this_weapon_no);
    profile::create(profile::weapons_unlocked(this_weapon_no), 0);
}

void guns::on_enable() {
    // Any value other than 0 counts as owned.
    bool owned = profile::get(profile::weapons_unlocked(this_weapon_no)) != 0;
    menu::set_active(locked_obj, !owned);
    menu::set_active(unlocked_obj, owned);
}

VARNOK_REGISTER(guns) {
    reg.field("this_weapon_no", &guns::this_weapon_no)
        .field("locked_obj", &guns::locked_obj)
        .field("unlocked_obj", &guns::unlocked_obj);
}

}  // namespace game
