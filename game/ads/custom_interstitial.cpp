/*
 * Puts up a full-screen house advert when the ads layer raises on_show_custom_interstitial.
 * Showing it picks a slot, refreshes that slot from the catalogue, reports the ad, hides the
 * banners and opens the panel. The chosen slot is kept in random_number_for_links so that a tap
 * opens the link belonging to the picture. The flag custom_ins_started is shared with the rest of
 * the game through play_state.
 */
#include "game/ads/custom_interstitial.h"

#include "engine/core/random.h"
#include "engine/platform/ads_mediation.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "game/ads/banner_manager.h"
#include "game/ads/house_ads.h"
#include "game/shared/names.h"

namespace game {


void Custom_Interstitial::hide_panel() {
    if (auto* bg = inst_bg.get()) bg->game_object().set_active(false);
}

void Custom_Interstitial::awake() {
    // The flag is static and outlives the component, so a value left by an earlier instance would
    // otherwise carry over.
    custom_ins_started = false;
    hide_panel();
}

void Custom_Interstitial::start() {
    // Gives open_game an index until the first showing sets its own.
    random_number_for_links = Get_Data_From_Server::inst_random_no;
    server_obj = house_ads::find_catalogue();
}

void Custom_Interstitial::on_enable() {
    server_obj = house_ads::find_catalogue();
    // A duplicate must not subscribe, or one request would be answered by two components.
    if (house_ads::on_duplicate_ads_object(game_object())) return;
    engine::Ref<Custom_Interstitial> self(this);
    subscription_ = engine::ads().on_show_custom_interstitial.subscribe([self] {
        if (auto* c = self.get()) c->Show_Custom_Interstitial();
    });
    if (!engine::ads().can_show_ads()) hide_panel();
}

void Custom_Interstitial::on_disable() {
    engine::ads().on_show_custom_interstitial.unsubscribe(subscription_);
    subscription_ = 0;
}

void Custom_Interstitial::Show_Custom_Interstitial() {
    // Checked before anything else changes, so without a network the flag, the banners and the ad
    // count stay untouched.
    if (!engine::network_reachable()) {
        hide_panel();
        return;
    }
    if (auto* t = TimerImageObj.get()) t->set_active(true);
    // A counter of 5 means a random slot; other values are the slot itself, so a counter of 3
    // shows slot 3.
    int slot = Get_Data_From_Server::inst_counter == 5 ? engine::random::range(1, 5) : Get_Data_From_Server::inst_counter;
    random_number_for_links = slot;
    if (auto* server = server_obj.get()) {
        std::string link = server->get_inst_link(slot);
        Picture picture = server->get_inst_image(slot);
        // Only a complete entry that is not the game's own link replaces the slot; otherwise the
        // slot keeps its earlier link and picture. Link and picture are stored together so that
        // they cannot come from different adverts. A negative slot is refused because the cast to
        // size_t would turn it into a huge index.
        if (!link.empty() && picture && !house_ads::is_own_link(link) && slot >= 0) {
            // The lists start with 5 entries and grow on demand: slot 7 makes them 8 long.
            if (static_cast<std::size_t>(slot) >= links.size()) links.resize(static_cast<std::size_t>(slot) + 1);
            if (static_cast<std::size_t>(slot) >= inst_images.size()) inst_images.resize(static_cast<std::size_t>(slot) + 1);
            links[static_cast<std::size_t>(slot)] = link;
            inst_images[static_cast<std::size_t>(slot)] = picture;
        }
        // Sent to the catalogue's object whether or not the slot was refreshed; "home" is the kind
        // Ads_Count_Analytics counts for house ads.
        server->game_object().send_message(msg::Push_Ad_Data, std::string("home"), false);
    }
    custom_ins_started = true;
    Hide_Banner();
    if (auto* bg = inst_bg.get()) {
        bg->game_object().set_active(true);
        house_ads::show_picture(bg, house_ads::slot(inst_images, slot));
    }
}

void Custom_Interstitial::open_game() {
    engine::application().open_url(house_ads::slot(links, random_number_for_links));
    hide_panel();
}

void Custom_Interstitial::open_privacy() {
    engine::application().open_url(engine::settings().get_text("vungle_privacy_link"));
    hide_panel();
}

void Custom_Interstitial::UI_Close_btn() {
    // Reverses what showing did: clears the shared flag, asks for the banner again and closes the
    // panel.
    custom_ins_started = false;
    Show_Banner();
    hide_panel();
}

void Custom_Interstitial::close_btn() { hide_panel(); }

void Custom_Interstitial::Hide_Banner() {
    // Goes through the manager because it stops the house banner and the network banner together.
    if (auto* m = BannerManager::Instance()) m->Hide_Banner();
}

void Custom_Interstitial::Show_Banner() {
    if (auto* m = BannerManager::Instance()) m->Show_Banner();
}

VARNOK_REGISTER(Custom_Interstitial) {
    reg.field("TimerImageObj", &Custom_Interstitial::TimerImageObj)
        .field("inst_bg", &Custom_Interstitial::inst_bg)
        .field("links", &Custom_Interstitial::links)
        .handler("Show_Custom_Interstitial", &Custom_Interstitial::Show_Custom_Interstitial)
        .handler("open_game", &Custom_Interstitial::open_game)
        .handler("open_privacy", &Custom_Interstitial::open_privacy)
        .handler("UI_Close_btn", &Custom_Interstitial::UI_Close_btn)
        .handler("close_btn", &Custom_Interstitial::close_btn)
        .handler("Hide_Banner", &Custom_Interstitial::Hide_Banner)
        .handler("Show_Banner", &Custom_Interstitial::Show_Banner);
}

}  // namespace game
