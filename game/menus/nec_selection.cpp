/*
 * Turns a pack button into two messages to the ads object, which does the selling; the panel
 * itself changes no coins, and show_val redraws the displays.
 */
#include "game/menus/nec_selection.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/menus/menu_common.h"
#include "game/shared/names.h"

namespace game {

namespace {
// Indexed by pack number, so k must stay within 1 to 5 as the buttons pass it. A sixth pack needs
// an entry here, or the log call reads past the end.
constexpr const char* kPackLog[] = {"", "pack one", "pack two", "pack three", "pack fourth", "pack fifth"};
}

void nec_selection::buy_pack(int k) {
    engine::log(kPackLog[k]);
    if (!ads_obj) ads_obj = engine::find_with_tag(tags::ads_obj);
    auto* ads = ads_obj.get();
    if (!ads) return;
    // The panel names itself as the callback object before the purchase starts, so the receiver
    // knows whom to answer. Pack 3 then sends "buy_cash_pack_3".
    ads->send_message(msg::get_callback_gameobject, engine::Value(&game_object()));
    ads->send_message("buy_cash_pack_" + std::to_string(k));
}

void nec_selection::show_val() { menu::refresh_value_displays(); }

void nec_selection::ok_pressed() { game_object().set_active(false); }

VARNOK_REGISTER(nec_selection) {
    reg.field("prev_panel", &nec_selection::prev_panel)
        .field("ads_obj", &nec_selection::ads_obj)
        .handler("buy_coins_pack_one", &nec_selection::buy_coins_pack_one)
        .handler("buy_coins_pack_two", &nec_selection::buy_coins_pack_two)
        .handler("buy_coins_pack_three", &nec_selection::buy_coins_pack_three)
        .handler("buy_coins_pack_fourth", &nec_selection::buy_coins_pack_fourth)
        .handler("buy_coins_pack_fifth", &nec_selection::buy_coins_pack_fifth)
        .handler("show_val", &nec_selection::show_val)
        .handler("ok_pressed", &nec_selection::ok_pressed)
        .handler("set_prev_panel", &nec_selection::set_prev_panel);
}

}  // namespace game
