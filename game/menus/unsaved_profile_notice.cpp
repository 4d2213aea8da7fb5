#include "game/menus/unsaved_profile_notice.h"

#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/shared/translator.h"

namespace game {

namespace {
constexpr const char* kNotSaved = "Your progress will not be saved";
}  // namespace

void unsaved_profile_notice::start() {
    const std::string why = engine::prefs().unsaved_reason();
    if (why.empty()) return;
    if (auto* r = reason.get())
        if (auto* t = r->get_component<engine::Text>()) {
            // The sentence in the player's language; the platform's reason after it
            // as it reports it, a detail like a file's name.
            auto* lang = translator::serving();
            t->text = (lang ? lang->GetText(kNotSaved) : std::string(kNotSaved)) + " (" + why + ")";
        }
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
