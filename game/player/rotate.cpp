/*
 * Turns the object a little each update, scaled by frame time: at 10 degrees per second, a 0.02 s
 * frame adds 0.2 degrees.
 */
#include "game/player/rotate.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

void rotate::update() {
    const float step = speed * engine::time().delta_time;
    if (rotate_along == "y") {
        transform().rotate({0.f, step, 0.f});
    } else if (rotate_along == "x") {
        transform().rotate({step, 0.f, 0.f});
    } else if (rotate_along == "z") {
        transform().rotate({0.f, 0.f, step});
    } else {
        // An unknown axis leaves the object still and logs again on each update.
        engine::log("please! check your cordinate for rotating for " + name());
    }
}

VARNOK_REGISTER(rotate) { reg.field("rotate_along", &rotate::rotate_along).field("speed", &rotate::speed); }

}  // namespace game
