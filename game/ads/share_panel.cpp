/*
 * Answers the two buttons of the in-level share prompt. Accepting stores the share flag, starts
 * the share, shows the added-coins panel and messages the in-game GUI to add the coins; closing
 * does none of that. Either way the prompt ends by deactivating its own object.
 */
#include "game/ads/share_panel.h"

#include "engine/core/world.h"
#include "game/ads/share.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

// The coins do not wait for the share sheet: it reports nothing back.
void share_panel::share_us_ingame_pressed() {
    profile::set(profile::share_us_propmt, 1);
    // Each target is optional: with no Share in the world, the panel and the coin message still go
    // out.
    if (auto* s = engine::world().find_object_of_type<Share>()) s->share_game();
    if (auto* p = added_coins_panel.get()) p->set_active(true);
    if (auto* gui = engine::find_with_tag(tags::ingamegui)) gui->send_message(msg::share_add_coins);
    game_object().set_active(false);
}

void share_panel::share_close_ingame_pressed() { game_object().set_active(false); }

VARNOK_REGISTER(share_panel) {
    reg.field("added_coins_panel", &share_panel::added_coins_panel)
        .handler("share_us_ingame_pressed", &share_panel::share_us_ingame_pressed)
        .handler("share_close_ingame_pressed", &share_panel::share_close_ingame_pressed);
}

}  // namespace game
