/*
 * Keeps slider, stored value and live setting in step: value_changed stores, then set_up reads
 * back and applies.
 */
#include "game/menus/settings_slider.h"

#include <algorithm>

#include "engine/platform/prefs.h"
#include "engine/ui/slider.h"

namespace game {

void settings_slider::set_up() {
    const slider_rule& r = rule();
    auto& store = engine::prefs();
    if (!store.has_key(r.key)) store.set_float(r.key, r.missing_store);
    float shown = store.get_float(r.key) * r.show_factor;
    // Set without notifying, as a change event would call value_changed and so set_up again.
    if (auto* s = sen_slider.get()) s->set_value_without_notify(shown);
    r.apply(shown);
}

void settings_slider::value_changed(float value) {
    const slider_rule& r = rule();
    engine::prefs().set_float(r.key, std::clamp(value * r.store_factor, r.store_min, r.store_max));
    // Moves the slider to the clamped value, which may differ from where it was dragged.
    set_up();
}

}  // namespace game
