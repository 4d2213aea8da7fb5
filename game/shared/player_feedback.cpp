/*
 * Turns two saved settings into marker colours and vibration, reading the profile on every call so
 * a changed setting counts from the next use.
 */
#include "game/shared/player_feedback.h"

#include "engine/platform/haptics.h"
#include "game/shared/profile_keys.h"

namespace game::feedback {

namespace {
bool colour_safe() { return profile::get(profile::colour_safe, 0) == 1; }
}  // namespace

engine::vec4 foe_colour() {
    return colour_safe() ? engine::vec4{1.f, 0.55f, 0.f, 1.f} : engine::vec4{1.f, 0.f, 0.f, 1.f};
}

engine::vec4 clear_colour() {
    return colour_safe() ? engine::vec4{0.2f, 0.6f, 1.f, 1.f} : engine::vec4{0.f, 1.f, 0.f, 1.f};
}

bool vibrate(float strength, float seconds) {
    // Only a stored 1 lets the pulse through; a profile without the key vibrates.
    if (profile::get(profile::vibration, 1) != 1) return false;
    return engine::haptics().vibrate(strength, seconds);
}

}  // namespace game::feedback
