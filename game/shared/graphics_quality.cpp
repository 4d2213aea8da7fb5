/*
 * Turns the saved number into a level name by its position in kNames, checking both presence and
 * range first, so the index cannot leave the array.
 */
#include "game/shared/graphics_quality.h"

#include <array>

#include "game/shared/profile_keys.h"

namespace game {

std::optional<std::string_view> chosen_render_quality() {
    static constexpr std::array<std::string_view, 3> kNames{"low", "medium", "high"};
    if (!profile::has(profile::graphics_quality.name)) return std::nullopt;
    const int choice = profile::get(profile::graphics_quality, -1);
    if (choice < 0 || choice >= static_cast<int>(kNames.size())) return std::nullopt;
    return kNames[static_cast<std::size_t>(choice)];
}

}  // namespace game
