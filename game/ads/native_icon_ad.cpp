/*
 * Runs the icon ad while its object is enabled. Enabling copies the catalogue's native slots into
 * three parallel arrays and starts a routine that keeps drawing a random slot; disabling stops it.
 * The drawn index is kept in rand, which ties a press to the game on show.
 */
#include "game/ads/native_icon_ad.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "game/ads/house_ads.h"

namespace game {

namespace {
constexpr float kRotateSeconds = 3.f;
}

void native_icon_ad::on_enable() {
    // Offline, the whole object is hidden and no routine starts; it has to be enabled again for
    // another try.
    if (!engine::network_reachable()) {
        game_object().set_active(false);
        return;
    }
    server_script = house_ads::find_catalogue();
    // Without a catalogue the arrays keep what they already held, such as names and links set in
    // the scene.
    if (auto* server = server_script.get()) house_ads::copy_native_slots(*server, game_images, game_names, games_links);
    start_routine(rotate());
}

engine::Routine native_icon_ad::rotate() {
    for (;;) {
        // The upper end is excluded, so this gives 1 to 5, matching native slots that count from
        // 1; index 0 is not drawn. An index past an array's end yields an empty value from slot.
        rand = engine::random::range(1, 6);
        if (icon && game_name) {
            house_ads::show_picture(icon.get(), house_ads::slot(game_images, rand));
            game_name.get()->text = house_ads::slot(game_names, rand);
        } else {
            engine::log_error("Icon or game name " + name() + " is not assigned");
        }
        co_await engine::wait_seconds(kRotateSeconds);
    }
}

// Uses the index the routine drew last, so the link belongs to the icon and name shown.
void native_icon_ad::open_link() { engine::application().open_url(house_ads::slot(games_links, rand)); }

void native_icon_ad::open_sponsored_link() {
    engine::application().open_url(engine::settings().get_text("vungle_privacy_link"));
}

VARNOK_REGISTER(native_icon_ad) {
    reg.field("icon", &native_icon_ad::icon)
        .field("game_name", &native_icon_ad::game_name)
        .field("game_names", &native_icon_ad::game_names)
        .field("games_links", &native_icon_ad::games_links)
        .handler("open_link", &native_icon_ad::open_link)
        .handler("open_sponsored_link", &native_icon_ad::open_sponsored_link);
}

}  // namespace game
