// A native info file: a store link and a display name, at commas or line breaks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ads/catalogue_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto pieces = game::catalogue::split(text, ",\n");
    for (auto& p : pieces)
        if (p.empty() || p.find_first_of(",\n") != std::string::npos) __builtin_trap();
    if (!pieces.empty()) (void)game::catalogue::package_of(pieces[0]);
    return 0;
}
