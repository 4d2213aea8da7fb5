// The geo-IP service's answer, from which the country name is taken.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ads/catalogue_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto country = game::catalogue::country_of(text))
        if (country->empty() || country->find_first_of(",:\"") != std::string::npos) __builtin_trap();
    return 0;
}
