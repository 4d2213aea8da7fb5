#pragma once
// Volume buses: every source feeds one, and a bus's volume and mute scale all
// of its voices at once, so a settings change reaches one-shots at a point and
// sources that nobody looks after. The buses are one set for the whole run.
#include <string_view>

#include "engine/core/field_traits.h"

namespace engine {

enum class AudioBus { sound, music };

template <>
struct EnumNames<AudioBus> {
    static constexpr const char* const kNames[] = {"sound", "music"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};

std::string_view bus_name(AudioBus bus);

// Volume in [0, 1] (values outside are clamped); a muted bus keeps playing silently.
void set_bus_volume(AudioBus bus, float volume);
void set_bus_muted(AudioBus bus, bool muted);
float bus_volume(AudioBus bus);
bool bus_muted(AudioBus bus);
// What the bus multiplies its voices by: 0 when muted, else its volume.
float bus_gain(AudioBus bus);
// Every bus back to volume 1, not muted.
void reset_buses();

}  // namespace engine
