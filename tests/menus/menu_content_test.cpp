// The boot and main-menu scenes as shipped: they load cleanly, and their
// layout keeps a player from taking an unowned weapon into a level.
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menus/weapon_selection.h"
#include "tests/menus/menu_fixture.h"

namespace {

class MenuContent : public menu_test::MenuWorld {
protected:
    MenuContent() { world.set_background_loading(false); }
    void load_real(const char* scene) {
        std::string err;
        ASSERT_TRUE(world.load_scene(scene, &err)) << err;
    }
    // The object whose picture a tap at the centre of `path`'s rect lands on.
    engine::GameObject* tapped(engine::UiSystem& ui, std::string_view path) {
        auto* rt = at(path)->get_component<engine::RectTransform>();
        auto* g = ui.raycast(rt->rect().center());
        return g ? &g->game_object() : nullptr;
    }
};

TEST_F(MenuContent, the_scenes_load_without_an_error_line) {
    engine::LogCapture capture;
    load_real("boot");
    step(3);
    load_real("main_menu");
    step(3);
    for (auto& l : capture.lines()) EXPECT_EQ(l.find("not loaded"), std::string::npos) << l;
    // Offline, the boot stores the fallback country, whose first run skips the language
    // prompt unless the build ignores the country (testing builds do).
    EXPECT_EQ(engine::prefs().get_string("which_country", ""), "Pakistan");
    EXPECT_EQ(shown("MenuCanvas/Languages"), engine::application().is_debug_build())
        << "a first run asks for the language where the country allows it";
    EXPECT_TRUE(shown("Backdrop"));
}

TEST_F(MenuContent, an_unowned_rifle_covers_the_way_into_a_level_and_an_owned_one_does_not) {
    engine::UiSystem ui(world);
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step();
    at("Menu")->send_message("play_btn_presssed");
    at("Menu")->send_message("level_btn_pressed", 1);
    step();
    auto* ws = at("MenuCanvas/Weapon_Selection")->get_component<game::weapon_selection>();
    ASSERT_EQ(ws->current_weapon, 1);
    const std::string play = "MenuCanvas/Weapon_Selection/PlayButton";
    const std::string store = "MenuCanvas/Weapon_Selection/NextButton";
    EXPECT_TRUE(tapped(ui, play)->path().starts_with(play)) << "weapon 1 is owned from the start";
    for (int n = 2; n <= 5; ++n) {
        ws->next_weapon_btn_click(-1);
        step();
        bool owned = n == 5;
        for (const auto& button : {play, store}) {
            std::string hit = tapped(ui, button)->path();
            EXPECT_EQ(hit.starts_with(button), owned) << "weapon " << n << " " << button << ": " << hit;
            if (!owned) {
                EXPECT_NE(hit.find("/Locked/Cover"), std::string::npos) << hit;
            }
        }
    }
}

}  // namespace
