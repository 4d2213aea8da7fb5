/*
 * Shared helpers for the menu components. Those that act on a camera or panel do nothing when it
 * is absent, so a scene may leave such objects out.
 */
#include "game/menus/menu_common.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/menus/show_values.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"

namespace game::menu {

void click(std::string_view message) {
    if (auto* cam = engine::find_with_tag(tags::MainCamera)) cam->send_message(message);
}

void refresh_value_displays() {
    for (auto* display : engine::world().find_objects_of_type<show_values>()) display->show();
}

void set_active(const engine::Ref<engine::GameObject>& panel, bool active) {
    if (auto* o = panel.get()) o->set_active(active);
}

void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& panels, bool active) {
    for (auto& p : panels) set_active(p, active);
}

bool is_active(const engine::Ref<engine::GameObject>& panel) {
    auto* o = panel.get();
    // Reads the panel's own switch, so one that is on under a hidden parent still counts as
    // active.
    return o && o->active_self();
}

engine::GameObject* object_at(const std::string& path, std::string_view who) {
    engine::GameObject* o = engine::world().find(path);
    if (!o) engine::log(std::string(who) + ": no object at '" + path + "'");
    return o;
}

void record_spend(std::string_view item, std::string_view key, int value, int price, int coins_left) {
    // The function captures the arguments by reference, so it must run before record_spend
    // returns. Each inner pair starts with a string, which makes nlohmann::json build an object
    // and not an array.
    engine::world().emit_with("coins_spent", [&]() -> nlohmann::json {
        return {{"item", item}, {"key", key}, {"value", value}, {"price", price}, {"coins", coins_left}};
    });
}

bool parse_price(const std::string& text, int& out) {
    return local::parse(text, out);  // the caption is drawn in the player's language
}

}  // namespace game::menu
