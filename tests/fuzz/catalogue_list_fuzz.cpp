// A list file of the cross-promotion server (interstitial or native list),
// read the way the catalogue download reads it: pieces at commas and line
// breaks, native entries split at their hyphens, store links' packages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ads/catalogue_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto& piece : game::catalogue::split(text, ",\n")) {
        auto [part1, part2] = game::catalogue::native_parts(piece);
        if (part1.size() + part2.size() > piece.size()) __builtin_trap();
        (void)game::catalogue::package_of(piece);
    }
    for (auto& piece : game::catalogue::split(text, ",")) (void)game::catalogue::trim(piece);
    return 0;
}
