/*
 * Keeps one volume and one mute flag per bus in an array that lives for the whole run. Setters
 * write a slot directly and bus_gain combines the two on request, so muting leaves the stored
 * volume intact.
 */
#include "engine/audio/audio_bus.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

struct BusLevel {
    float volume = 1.f;
    bool muted = false;
};

std::array<BusLevel, EnumNames<AudioBus>::count>& buses() {
    static std::array<BusLevel, EnumNames<AudioBus>::count> b;
    return b;
}

BusLevel& level(AudioBus bus) { return buses()[static_cast<std::size_t>(bus)]; }

}  // namespace

std::string_view bus_name(AudioBus bus) { return EnumNames<AudioBus>::names[static_cast<int>(bus)]; }

void set_bus_volume(AudioBus bus, float volume) {
    // NaN is caught first because std::clamp would hand it straight back.
    level(bus).volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void set_bus_muted(AudioBus bus, bool muted) { level(bus).muted = muted; }
float bus_volume(AudioBus bus) { return level(bus).volume; }
bool bus_muted(AudioBus bus) { return level(bus).muted; }
float bus_gain(AudioBus bus) { return level(bus).muted ? 0.f : level(bus).volume; }
void reset_buses() { buses().fill({}); }

}  // namespace engine
