// The gameplay HUD as shipped fits screens from 16:9 to 21:9: every control is
// on screen, none covers another, each is a finger's size, the subtitle line
// keeps clear of them, and the panels stay whole; the tutorial's cards cover
// neither the subtitle line nor a control.
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

namespace {

struct Screen {
    int width, height;
    bool left_handed = false;  // the HUD mirrored by the player's setting
};

class HudLayout : public game_test::GameWorld, public ::testing::WithParamInterface<Screen> {
protected:
    // The input object is shared by the whole process, so the size set by one run would otherwise
    // reach later tests.
    void TearDown() override { engine::Input::instance().set_screen_size(1280, 720); }
    // A wrong path is reported by name without stopping the test, and an empty rectangle stands in
    // for it so the remaining controls are still checked.
    engine::PixelRect rect_of(const char* path) {
        auto* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o ? o->get_component<engine::RectTransform>() : nullptr;
        return r ? r->rect() : engine::PixelRect{};
    }
};

bool overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    auto i = a.intersect(b);
    // Both sides must be positive, so controls that merely touch are apart: if one ends at x = 100
    // where the next begins, the shared width is 0.
    return i.size().x > 0.f && i.size().y > 0.f;
}

TEST_P(HudLayout, controls_are_on_screen_apart_and_the_panels_fit) {
    const auto s = GetParam();
    engine::Input::instance().set_screen_size(s.width, s.height);
    game::GameManager::level_no = 3;
    if (s.left_handed) game::profile::set(game::profile::left_handed, 1);
    std::string err;
    ASSERT_TRUE(world.load_scene("1", &err)) << err;
    step();
    const char* controls[] = {"HudCanvas/FireButton",
                              "HudCanvas/ZoomButton",
                              "HudCanvas/ReloadButton",
                              "HudCanvas/BreathButton",
                              "HudCanvas/SwitchButton",
                              "HudCanvas/PauseButton",
                              "HudCanvas/Items/AirStrikeButton",
                              "HudCanvas/Items/MedicKitButton",
                              "HudCanvas/HealthBar",
                              "HudCanvas/KillCount",
                              "HudCanvas/Cartridges", "HudCanvas/EnemiesLeft", "HudCanvas/ArmourBar",
                              // Shown with the launcher in hand, in the corner the enemies left share.
                              "HudCanvas/RocketCount"};
    const engine::PixelRect screen{{0.f, 0.f}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
    for (const char* a : controls) {
        auto ra = rect_of(a);
        EXPECT_GE(ra.min.x, 0.f) << a;
        EXPECT_GE(ra.min.y, 0.f) << a;
        EXPECT_LE(ra.max.x, screen.max.x) << a;
        EXPECT_LE(ra.max.y, screen.max.y) << a;
        // A finger-sized target: 9 mm on a 6-inch 19.5:9 phone, whose height is
        // 6 in x sin(atan(9 / 19.5)) = 63.9 mm, so 9 / 63.9 of the screen height.
        if (std::string(a).find("Button") != std::string::npos) {
            const float nine_mm = 9.f / 63.9f * static_cast<float>(s.height);
            EXPECT_GE(ra.size().y, nine_mm) << a;
            EXPECT_GE(ra.size().x, nine_mm) << a;
        }
        // The subtitle line, shown as it is when a voice line plays.
        auto* subtitles = world.find("SubtitleCanvas/SubtitlePanel");
        ASSERT_NE(subtitles, nullptr);
        subtitles->set_active(true);
        EXPECT_FALSE(overlap(ra, rect_of("SubtitleCanvas/SubtitlePanel"))) << "the subtitles cover " << a;
        subtitles->set_active(false);
        for (const char* b : controls) {
            if (std::string(a) < std::string(b)) {
                EXPECT_FALSE(overlap(ra, rect_of(b))) << a << " covers " << b;
            }
        }
    }
    for (const char* box :
         {"PanelCanvas/PausePanel/Box", "PanelCanvas/LevelSuccessPanel/Box", "PanelCanvas/LevelFailPanel/Box"}) {
        // The panels start hidden: show each while it is measured.
        const std::string path = box;
        const std::string name = path.substr(path.find('/') + 1, path.rfind('/') - path.find('/') - 1);
        auto* panel = game_test::find_any(world, name);
        ASSERT_NE(panel, nullptr) << box;
        panel->set_active(true);
        auto r = rect_of(box);
        EXPECT_GE(r.min.y, 0.f) << box;
        EXPECT_LE(r.max.y, screen.max.y) << box;
        EXPECT_GE(r.min.x, 0.f) << box;
        EXPECT_LE(r.max.x, screen.max.x) << box;
        panel->set_active(false);
    }
}

void buttons_in(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    if (o.get_component<engine::Button>()) out.push_back(&o);
    for (auto* c : o.transform().children()) buttons_in(*c, out);
}

// A card over the subtitle line hides what the voice says; one over a control
// hides what it asks the player to press.
TEST_P(HudLayout, the_tutorial_cards_cover_neither_the_subtitle_line_nor_a_control) {
    const auto s = GetParam();
    engine::Input::instance().set_screen_size(s.width, s.height);
    game::GameManager::level_no = 1;
    if (s.left_handed) game::profile::set(game::profile::left_handed, 1);
    std::string err;
    ASSERT_TRUE(world.load_scene("1", &err)) << err;
    step();
    std::vector<engine::GameObject*> controls;
    buttons_in(*world.find("HudCanvas"), controls);
    ASSERT_GT(controls.size(), 5u);
    const auto subtitles = rect_of("SubtitleCanvas/SubtitlePanel");
    int cards = 0;
    for (const char* canvas : {"Tutorial", "TutorialEnd"}) {
        auto* c = world.find(canvas);
        ASSERT_NE(c, nullptr) << canvas;
        for (auto* card : c->transform().children()) {
            auto* r = card->get_component<engine::RectTransform>();
            if (!r) continue;
            ++cards;
            EXPECT_FALSE(overlap(r->rect(), subtitles)) << card->path() << " covers the subtitle line";
            for (auto* b : controls)
                EXPECT_FALSE(overlap(r->rect(), b->get_component<engine::RectTransform>()->rect()))
                    << card->path() << " covers " << b->path();
        }
    }
    EXPECT_GE(cards, 9);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Screen{1280, 720}, Screen{2340, 1080}, Screen{2520, 1080},
                                           Screen{2340, 1080, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.left_handed ? "_left_handed" : "");
                         });

}  // namespace
