/*
 * Writes an offer's price into its label once at start; the store panel reads price and
 * number_of_items from this component when the offer's button is pressed.
 */
#include "game/menus/purchase_meta.h"

#include <string>

#include "engine/ui/text.h"
#include "game/shared/local_number.h"

namespace game {

void purchase_meta::start() {
    if (auto* t = text_label.get()) t->text = local::number(price);
}

VARNOK_REGISTER(purchase_meta) {
    reg.field("text_label", &purchase_meta::text_label)
        .field("number_of_items", &purchase_meta::number_of_items)
        .field("price", &purchase_meta::price);
}

}  // namespace game
