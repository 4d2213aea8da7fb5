#include "engine/ui/panel_bindings.h"

#include "engine/core/world.h"

namespace engine {

void PanelBindings::on_disable() {
    if (game_object().is_being_destroyed()) return;
    // A binding may switch other panels; the list runs as bound.
    auto bindings = on_hide;
    for (auto& b : bindings) b.invoke();
}

void PanelBindings::relay() {
    if (!enabled() || !game_object().active_in_hierarchy()) return;
    auto bindings = while_shown;
    for (auto& b : bindings) b.invoke();
}

VARNOK_REGISTER(PanelBindings) {
    reg.field("on_hide", &PanelBindings::on_hide)
        .field("while_shown", &PanelBindings::while_shown)
        .handler("relay", &PanelBindings::relay);
}

}  // namespace engine
