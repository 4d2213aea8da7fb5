// The house banner's strip at the bottom of the screen never covers a button of
// a panel, in the gameplay scene or the main menu, on a 16:9 and a 19.5:9 screen:
// a tap meant for RESTART, NEXT or HOME must not land on the banner.
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/session/game_manager.h"
#include "tests/support/game_test_support.h"

namespace {

struct Case {
    const char* scene;
    const char* canvas;  // the panels' canvas
    int width, height;
};

// The base is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class BannerClear : public game_test::GameWorld, public ::testing::WithParamInterface<Case> {
protected:
    // The screen size lives in a singleton, so without this a later test in the process would
    // inherit 2340 x 1080.
    void TearDown() override { engine::Input::instance().set_screen_size(1280, 720); }
};

// Rects that merely touch share an area of zero width or height and do not count as covering.
bool covers(const engine::PixelRect& a, const engine::PixelRect& b) {
    auto i = a.intersect(b);
    return i.size().x > 0.f && i.size().y > 0.f;
}

// Depth first, taking in the starting object itself and going on below a button, so nested buttons
// are found too.
void buttons_under(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    if (o.get_component<engine::Button>()) out.push_back(&o);
    for (auto* c : o.transform().children()) buttons_under(*c, out);
}

TEST_P(BannerClear, no_panel_button_lies_under_the_house_banner) {
    const auto c = GetParam();
    // Set before the scene loads, so that its layout is worked out for this screen.
    engine::Input::instance().set_screen_size(c.width, c.height);
    game::GameManager::level_no = 3;
    world.set_background_loading(false);
    std::string err;
    ASSERT_TRUE(world.load_scene(c.scene, &err)) << err;
    step();
    engine::GameObject* banner = game_test::find_any(world, "HouseBanner");
    ASSERT_NE(banner, nullptr);
    const auto strip = banner->get_component<engine::RectTransform>()->rect();
    auto* canvas = world.find(c.canvas);
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    for (auto* panel : canvas->transform().children()) {
        std::vector<engine::GameObject*> buttons;
        buttons_under(*panel, buttons);
        for (auto* b : buttons) {
            ++checked;
            EXPECT_FALSE(covers(b->get_component<engine::RectTransform>()->rect(), strip))
                << b->path() << " lies under the house banner";
        }
    }
    // With no buttons found the loops would compare nothing and pass, so at least six are
    // required.
    EXPECT_GT(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BannerClear,
                         ::testing::Values(Case{"1", "PanelCanvas", 1280, 720}, Case{"1", "PanelCanvas", 2340, 1080},
                                           Case{"main_menu", "MenuCanvas", 1280, 720},
                                           Case{"main_menu", "MenuCanvas", 2340, 1080}),
                         [](const auto& info) {
                             // Yields names such as gameplay_1280. They must be unique, so two
                             // cases of one scene cannot differ in height alone.
                             return std::string(info.param.scene[0] == '1' ? "gameplay" : "main_menu") + "_" +
                                    std::to_string(info.param.width);
                         });

}  // namespace
