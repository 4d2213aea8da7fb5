#pragma once
// The graphics quality the player chose in the controls panel, as the renderer
// names its levels. A profile without a choice leaves it to the "render_quality"
// setting, so a fresh profile plays at the setting's level.
#include <optional>
#include <string_view>

namespace game {

// "low", "medium" or "high" for the saved choice 0, 1 or 2; none without a choice
// (or with one outside the three).
std::optional<std::string_view> chosen_render_quality();

}  // namespace game
