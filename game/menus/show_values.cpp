/*
 * Shows one profile number in a Text, chosen by type. It reads the profile afresh on each show,
 * which runs on enable, on the "show" message and on a language refresh, so whoever changes a
 * count has to send a message for an open display to follow.
 */
#include "game/menus/show_values.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu_1.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

void show_values::awake() {
    if (!text) text = get_component<engine::Text>();  // the display's own text by default
    coins_count = profile::get(profile::total_coins);
    airstrike = profile::get(profile::air_strike_count);
    medic = profile::get(profile::medic_pack_count);
}

void show_values::on_enable() {
    levels_count = main_menu_1::levels_in_mission;
    show();
}

void show_values::show() {
    int value = 0;
    switch (type) {
        // The chained assignment keeps the cached member equal to the number shown.
        case value_type::coins: value = coins_count = profile::get(profile::total_coins); break;
        case value_type::stars: value = total_str; break;
        case value_type::medic: value = medic = profile::get(profile::medic_pack_count); break;
        case value_type::airstrike: value = airstrike = profile::get(profile::air_strike_count); break;
        // Returns before the label is written, so an unknown type leaves the old text in place.
        default: engine::log("select your type"); return;
    }
    if (auto* t = text.get()) t->text = local::number(value);
}

// refresh_language runs show again so that the number is formatted anew by local::number.
VARNOK_REGISTER(show_values) {
    // "type" names the component in scene data, so the field is "value_type" there.
    reg.field("value_type", &show_values::type).field("text", &show_values::text).handler("show", &show_values::show)
        .handler(msg::refresh_language.name(), &show_values::show);
}

}  // namespace game
