#pragma once
// What the player's settings make of the game's feedback: the crosshair's and
// markers' colours (pure red for a foe and green otherwise, or, with the
// colour-blind-safe setting, orange and blue, which red-green colour blindness
// keeps apart) and vibration pulses (none when the setting is off).
#include "engine/core/math.h"

namespace game::feedback {

engine::vec4 foe_colour();
engine::vec4 clear_colour();

// A pulse through the device's vibrator; false when the setting or the device says no.
bool vibrate(float strength, float seconds);

// The pulses the game gives.
inline constexpr float kShotStrength = 0.35f, kShotSeconds = 0.04f;
inline constexpr float kHitStrength = 0.8f, kHitSeconds = 0.18f;
inline constexpr float kKillStrength = 0.55f, kKillSeconds = 0.08f;

}  // namespace game::feedback
