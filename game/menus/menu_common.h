#pragma once
// Small steps every menu component takes: the click sound on the main camera,
// refreshing the value displays, switching optional panels, and finding the
// object a button names by its path.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game::menu {

// Sends `message` ("Click", "GameStart") to the main camera for its sound.
void click(std::string_view message = "Click");
// show() on every value display in the loaded scenes.
void refresh_value_displays();
// Switches an optional panel; an empty reference is skipped.
void set_active(const engine::Ref<engine::GameObject>& panel, bool active);
void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& panels, bool active);
bool is_active(const engine::Ref<engine::GameObject>& panel);
// The object a button binding names by its scene path; logs when there is none.
engine::GameObject* object_at(const std::string& path, std::string_view who);
// The event log's line for coins spent in a menu: what was bought (the profile
// key the purchase wrote and its new value), the price and the coins left, so a
// run's coins can be accounted for from its events.
void record_spend(std::string_view item, std::string_view key, int value, int price, int coins_left);
// A whole number as the menus draw it in any language; false for anything else
// (an empty or worded price).
bool parse_price(const std::string& text, int& out);

}  // namespace game::menu
