/*
 * Keeps a reference to the catalogue found at start and asks it for a link on each press; when the
 * network is unreachable at start, the button hides instead.
 */
#include "game/ads/top_new_games.h"

#include "engine/platform/application.h"
#include "engine/platform/web.h"
#include "game/ads/house_ads.h"
#include "game/ads/links.h"

namespace game {

void Top_new_games::start() {
    if (!engine::network_reachable()) {
        game_object().set_active(false);
        return;
    }
    server_script = house_ads::find_catalogue();
}

void Top_new_games::open_top_new_game() {
    std::string link;
    if (auto* server = server_script.get()) link = server->get_me_random_inst_link();
    // The link stays empty when no catalogue is held, and that case shares the publisher-page
    // fallback with a link is_own_link accepts.
    if (!link.empty() && !house_ads::is_own_link(link)) engine::application().open_url(link);
    else engine::application().open_url(links::publisher_page());
}

VARNOK_REGISTER(Top_new_games) { reg.handler("open_top_new_game", &Top_new_games::open_top_new_game); }

}  // namespace game
