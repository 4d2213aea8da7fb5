#include "game/menus/unsaved_profile_notice.h"

#include "engine/platform/prefs.h"
#include "engine/ui/text.h"

namespace game {

void unsaved_profile_notice::start() {
    const std::string why = engine::prefs().unsaved_reason();
    if (why.empty()) return;
    if (auto* r = reason.get())
        if (auto* t = r->get_component<engine::Text>()) t->text = "Your progress will not be saved: " + why + ".";
    if (auto* p = panel.get()) p->set_active(true);
}

void unsaved_profile_notice::close_notice() {
    if (auto* p = panel.get()) p->set_active(false);
}

VARNOK_REGISTER(unsaved_profile_notice) {
    reg.field("panel", &unsaved_profile_notice::panel)
        .field("reason", &unsaved_profile_notice::reason)
        .handler("close_notice", &unsaved_profile_notice::close_notice);
}

}  // namespace game
