// Sound files are content an install may carry damaged: each decode ends in a
// clip of a layout we play, or in an error, never in a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    for (auto* decode : {&engine::decode_ogg, &engine::decode_wav}) {
        std::string error;
        auto clip = decode("fuzz", bytes, error);
        if (clip ? clip->channels() < 1 || clip->channels() > 2 || clip->sample_rate() < 1 : error.empty())
            __builtin_trap();
    }
    return 0;
}
