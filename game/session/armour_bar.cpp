/*
 * Splits armour out of the damage figure and scales the bar against the largest amount seen.
 */
#include "game/session/armour_bar.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace game {

void armour_bar::start() {
    // If a health change came first, worn_ is above zero and the bar stays as that call left it.
    if (bar && worn_ == 0) bar->set_active(false);
}

void armour_bar::health_changes(int damage) {
    // Damage of -50 and then -20 leaves worn_ at 50 and the fill at 20/50 = 0.4.
    const int armour = std::max(0, -damage);
    worn_ = std::max(worn_, armour);
    if (bar) bar->set_active(armour > 0);
    if (fill && worn_ > 0) fill->fill_amount = static_cast<float>(armour) / static_cast<float>(worn_);
}

VARNOK_REGISTER(armour_bar) {
    reg.field("bar", &armour_bar::bar)
        .field("fill", &armour_bar::fill)
        .handler("health_changes", &armour_bar::health_changes);
}

}  // namespace game
