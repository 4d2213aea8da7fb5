/*
 * Runs the house banner as a routine that draws a random slot, shows its icon and name, waits and
 * draws again. Pictures, names and links lie in parallel lists under one index, rand, which ties
 * the picture on display to the link a tap opens. While enabled it also obeys BannerManager's show
 * and hide callbacks. Starting it stops the earlier routine first, so two rotations never compete
 * for the same strip.
 */
#include "game/ads/custom_banner_timer.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/ads_mediation.h"
#include "engine/platform/application.h"
#include "engine/platform/web.h"
#include "game/ads/banner_manager.h"
#include "game/ads/house_ads.h"

namespace game {

namespace {
constexpr float kRotateSeconds = 3.f;
}

void custom_banner_timer::hide_root() {
    if (auto* root = banner_obj.get()) root->set_active(false);
    else engine::log_error("Banner obj not assigned");
}

void custom_banner_timer::awake() {
    if (house_ads::on_duplicate_ads_object(game_object())) return;
    game_object().set_tag("custom_banner_timer");
    if (engine::ads().can_show_ads()) {
        on_btn_banner();
    } else {
        stop_all_routines();
        hide_root();
    }
}

void custom_banner_timer::on_enable() {
    // A duplicate leaves before subscribing, so BannerManager's callbacks do not reach it.
    if (house_ads::on_duplicate_ads_object(game_object())) return;
    server_script = house_ads::find_catalogue();
    // The callbacks hold a reference instead of a bare this, and do nothing once it no longer
    // yields the component.
    engine::Ref<custom_banner_timer> self(this);
    hide_sub_ = BannerManager::On_Hide_Custom_Banner.subscribe([self] {
        if (auto* b = self.get()) b->close_btn_banner();
    });
    show_sub_ = BannerManager::On_Show_Custom_Banner.subscribe([self] {
        if (auto* b = self.get()) b->on_btn_banner();
    });
    if (!engine::ads().can_show_ads() || engine::ads().is_banner_on_screen()) {
        stop_all_routines();
        hide_root();
    } else {
        on_btn_banner();
    }
}

void custom_banner_timer::on_disable() {
    BannerManager::On_Hide_Custom_Banner.unsubscribe(hide_sub_);
    BannerManager::On_Show_Custom_Banner.unsubscribe(show_sub_);
    hide_sub_ = show_sub_ = 0;
}

void custom_banner_timer::start() {
    if (!engine::network_reachable()) {
        // Enabling may already have started a rotation, which would go on switching the strip on
        // if it were not stopped here.
        stop_all_routines();
        hide_root();
        return;
    }
    server_script = house_ads::find_catalogue();
    if (auto* server = server_script.get()) house_ads::copy_native_slots(*server, game_images, game_names, games_links);
}

void custom_banner_timer::on_btn_banner() {
    stop_all_routines();
    if (!engine::network_reachable()) {
        hide_root();
        return;
    }
    rand = engine::random::range(1, 6);
    start_routine(rotate());
}

engine::Routine custom_banner_timer::rotate() {
    for (;;) {
        // The catalogue may have come in since the scene started.
        if (game_images.empty())
            if (auto* server = server_script.get()) house_ads::copy_native_slots(*server, game_images, game_names, games_links);
        rand = engine::random::range(1, 6);
        // This reference is used only before the wait. Another copy into game_images could replace
        // the entry, so each pass takes a fresh one.
        const Picture& picture = house_ads::slot(game_images, rand);
        if (!picture) {
            // No game of the catalogue to show in this slot: a blank icon without a
            // name is no advert, so the strip stays away until there is one.
            hide_root();
        } else {
            if (auto* root = banner_obj.get()) root->set_active(true);
            else engine::log_error("Banner obj not assigned");
            house_ads::show_picture(icon.get(), picture);
            if (auto* t = game_name.get()) t->text = house_ads::slot(game_names, rand);
        }
        // The loop goes on after a blank slot as well: a blank slot 2 hides the strip, and a
        // filled slot 4 drawn 3 seconds later brings it back.
        co_await engine::wait_seconds(kRotateSeconds);
    }
}

void custom_banner_timer::close_btn_banner() {
    // Hiding the root alone would not last, since the next pass of rotate that draws a filled slot
    // switches it on again.
    stop_all_routines();
    hide_root();
}

// Uses the index of the latest draw, so the names, links and pictures must keep the same slot
// order.
void custom_banner_timer::open_link() { engine::application().open_url(house_ads::slot(games_links, rand)); }

void custom_banner_timer::disable_all() { hide_root(); }

VARNOK_REGISTER(custom_banner_timer) {
    reg.field("banner_obj", &custom_banner_timer::banner_obj)
        .field("icon", &custom_banner_timer::icon)
        .field("game_name", &custom_banner_timer::game_name)
        .field("game_names", &custom_banner_timer::game_names)
        .field("games_links", &custom_banner_timer::games_links)
        .handler("on_btn_banner", &custom_banner_timer::on_btn_banner)
        .handler("close_btn_banner", &custom_banner_timer::close_btn_banner)
        .handler("open_link", &custom_banner_timer::open_link)
        .handler("disable_all", &custom_banner_timer::disable_all);
}

}  // namespace game
