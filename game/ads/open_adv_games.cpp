/*
 * Builds a store address from a package identifier and opens it.
 */
#include "game/ads/open_adv_games.h"

#include "engine/platform/application.h"
#include "engine/platform/settings.h"

namespace game {

void open_adv_games::open_link(std::string pkg_id) {
    // The identifier is appended as it is, so a replacement setting must also end where the
    // package belongs, as the default does with "id=".
    engine::application().open_url(
        engine::settings().get_text("store_details_page", "https://play.google.com/store/apps/details?id=") + pkg_id);
}

VARNOK_REGISTER(open_adv_games) { reg.handler("open_link", &open_adv_games::open_link); }

}  // namespace game
