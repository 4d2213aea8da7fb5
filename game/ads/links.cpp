/*
 * Gathers the store and publisher links and opens them by short name. On awake, settings replace
 * the scene's fields, and the fields of the chosen platform are then copied into the class-level
 * links; start copies them once more. Menus read those class-level strings directly or go through
 * open, so they are of use only after a links object has woken.
 */
#include "game/ads/links.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"

namespace game {

// Shared by all instances: the last links object to run choose decides what everyone reads.
std::string links::rate_us_link;
std::string links::more_games_link;
std::string links::more_games_link1;
std::string links::privacy_link;
std::string links::fb_link;

std::string links::publisher_page() {
    // The setting stands in while more_games_link1 is empty, for instance before any links object
    // has woken.
    return more_games_link1.empty() ? engine::settings().get_text("publisher_android_page") : more_games_link1;
}

void links::open(std::string_view which) {
    const std::string* url = which == "rate"           ? &rate_us_link
                             : which == "more_games_1" ? &more_games_link
                             : which == "more_games_2" ? &more_games_link1
                             : which == "privacy"      ? &privacy_link
                             : which == "social"       ? &fb_link
                                                       : nullptr;
    // Covers both an unknown name, which leaves url null, and a known link that holds no text.
    if (!url || url->empty()) {
        engine::log("no " + std::string(which) + " link to open");
        return;
    }
    engine::application().open_url(*url);
}

void links::open_link(std::string which) { open(which); }

namespace {
void from_setting(std::string& field, const char* key) {
    // A field keeps its scene value when the setting is absent; reading without this test could
    // replace it with an empty text.
    if (engine::settings().has(key)) field = engine::settings().get_text(key);
}
}  // namespace

void links::awake() {
    from_setting(android_app_link, "store_android_app_link");
    from_setting(android_more_games, "publisher_android_page");
    from_setting(ios_rate_app, "store_ios_app_id");
    from_setting(ios_more_app, "publisher_ios_id");
    from_setting(amazon_app_link, "store_amazon_app_link");
    from_setting(amazon_more_games, "publisher_amazon_page");
    // These two have no scene field to fall back on and do not depend on the platform, so they are
    // assigned straight from the settings.
    privacy_link = engine::settings().get_text("publisher_privacy_page");
    fb_link = engine::settings().get_text("publisher_social_page");
    choose(true);
}

// Passing false leaves more_games_link1 as it stands, so a value given to it after awake is kept.
void links::start() { choose(false); }

// There is no iPhone build, so the App Store links are never chosen.
void links::choose(bool android_sets_link1) {
    if (plate_form == android) {
        rate_us_link = android_app_link;
        more_games_link = android_more_games;
        if (android_sets_link1) more_games_link1 = android_more_games;
    } else if (plate_form == amazon) {
        rate_us_link = amazon_app_link;
        more_games_link = amazon_more_games;
    }
}

VARNOK_REGISTER(links) {
    reg.field("plate_form", &links::plate_form)
        .field("android_app_link", &links::android_app_link)
        .field("android_more_games", &links::android_more_games)
        .field("ios_rate_app", &links::ios_rate_app)
        .field("ios_more_app", &links::ios_more_app)
        .field("amazon_app_link", &links::amazon_app_link)
        .field("amazon_more_games", &links::amazon_more_games)
        .handler("open_link", &links::open_link);
}

}  // namespace game
