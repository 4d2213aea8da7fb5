/*
 * Handles the prompt's buttons by opening the store page, hiding the prompt or quitting.
 */
#include "game/ads/rate_us_panel.h"

#include "engine/platform/application.h"
#include "game/ads/links.h"
#include "game/shared/profile_keys.h"

namespace game {

void rate_us_panel::rate_us_pressed() {
    engine::application().open_url(links::rate_us_link);
    game_object().set_active(false);
}

void rate_us_panel::rate_us_ingame_pressed() {
    engine::application().open_url(links::rate_us_link);
    // Only this button records that the player went to rate; the other rate button and the
    // in-level close store nothing, so from them the prompt's stored state stays unchanged.
    profile::set(profile::rate_us_propmt, 1);
    game_object().set_active(false);
}

void rate_us_panel::close_ingame_pressed() { game_object().set_active(false); }

void rate_us_panel::close_main_menu_pressed() { engine::application().quit(); }

VARNOK_REGISTER(rate_us_panel) {
    reg.handler("rate_us_pressed", &rate_us_panel::rate_us_pressed)
        .handler("rate_us_ingame_pressed", &rate_us_panel::rate_us_ingame_pressed)
        .handler("close_ingame_pressed", &rate_us_panel::close_ingame_pressed)
        .handler("close_main_menu_pressed", &rate_us_panel::close_main_menu_pressed);
}

}  // namespace game
