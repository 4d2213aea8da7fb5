/*
 * Passes the received number on to `obj` as a `change_tex` message; without `obj` it is dropped.
 */
#include "game/audio_ui/texture_no.h"
#include "game/shared/names.h"

namespace game {

void texture_no::texture_is(int no) {
    if (obj) obj->send_message(msg::change_tex, no);
}

VARNOK_REGISTER(texture_no) { reg.field("obj", &texture_no::obj).handler(msg::texture_is.name(), &texture_no::texture_is); }

}  // namespace game
