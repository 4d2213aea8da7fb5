/*
 * Tells the house banner to close or to start each time this component is enabled, as
 * hideOnThisPanel says. A banner found through the tag is kept, so later enablings skip the
 * search.
 */
#include "game/ads/banner_handler_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

void BannerHandlerScript::on_enable() {
    if (!banner_script) {
        engine::log_error("Banner Script has not been assigned to " + name() + ", trying to get it from tag");
        auto* o = engine::find_with_tag(tags::custom_banner_timer);
        if (!o) {
            engine::log("Could not find custom_banner_timer tag on any gameobject");
            return;
        }
        banner_script = o->get_component<custom_banner_timer>();
        if (!banner_script) {
            engine::log("Could not find custom_banner_timer script on it's gameobject");
            return;
        }
    }
    // Reached only with a banner in hand; a failed search returns above, leaves the banner as it
    // was and is tried again at the next enabling.
    if (hideOnThisPanel) banner_script.get()->close_btn_banner();
    else banner_script.get()->on_btn_banner();
}

VARNOK_REGISTER(BannerHandlerScript) {
    reg.field("hideOnThisPanel", &BannerHandlerScript::hideOnThisPanel)
        .field("banner_script", &BannerHandlerScript::banner_script);
}

}  // namespace game
