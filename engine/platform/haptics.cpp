/*
 * Holds at most one SDL rumble device and plays pulses on it. open() must have succeeded before
 * vibrate() can play; until then, and after close(), a request returns false but is still reported
 * as an event.
 */
#include "engine/platform/haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace engine {

bool Haptics::open() {
    if (device_) return true;
    if (application().platform_kind() == PlatformKind::Headless) return false;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log(std::string("haptics: ") + SDL_GetError());
        return false;
    }
    // SDL_NumHaptics is negative on failure, which simply skips the loop. A device that opens but
    // cannot rumble is closed again before the next is tried.
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
            return true;
        }
        SDL_HapticClose(h);
    }
    return false;
}

void Haptics::close() {
    if (!device_) return;
    SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
    // Cleared so that a second close does nothing and open() can look for a device again.
    device_ = nullptr;
}

bool Haptics::vibrate(float strength, float seconds) {
    strength = std::clamp(strength, 0.f, 1.f);
    seconds = std::clamp(seconds, 0.f, 2.f);
    // The tests run left to right, so SDL is never called without a device or for an empty pulse.
    // Seconds become whole milliseconds, rounded: 0.0006 s gives 1, not 0.
    bool played = device_ && strength > 0.f && seconds > 0.f &&
                  SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), strength,
                                       static_cast<Uint32>(seconds * 1000.f + 0.5f)) == 0;
    if (World::exists())
        World::current().emit_with("vibrate", [&]() -> nlohmann::json {
            // These are the clamped values: a request for strength 3 is reported as 1.
            return {{"strength", strength}, {"seconds", seconds}, {"played", played}};
        });
    return played;
}

Haptics& haptics() {
    static Haptics instance;
    return instance;
}

}  // namespace engine
