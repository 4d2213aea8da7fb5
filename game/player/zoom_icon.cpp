/*
 * Swaps the normal, pressed and disabled pictures together when Gun::Zooming no longer matches the
 * picture shown; frames without a change stop at the comparison with the normal sprite.
 */
#include "game/player/zoom_icon.h"

#include "engine/ui/image.h"
#include "game/player/gun.h"

namespace game {

void zoom_icon::update() {
    auto* i = image.get();
    if (!i) return;
    const std::string& picture = Gun::Zooming ? zoom_out : zoom_in;
    if (i->sprite == picture) return;
    i->sprite = picture;
    i->pressed_sprite = picture + "_pressed";
    i->disabled_sprite = picture + "_disabled";
}

VARNOK_REGISTER(zoom_icon) {
    reg.field("image", &zoom_icon::image).field("zoom_in", &zoom_icon::zoom_in).field("zoom_out", &zoom_icon::zoom_out);
}

}  // namespace game
