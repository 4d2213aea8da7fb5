// The autoplay bot's shopping on a lost level's fail panel, on the real
// gameplay scene: it closes the interstitial over the panel, then through the
// panel's store button, the store's tabs and offers and its back button buys
// the kits and the air strike it keeps in stock (and armour when rich) with
// the coins there are, and hands back the panel for another try.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/bot_store.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "tests/shell/shell_run.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    int coins;
    int kits, strikes, armour_selected, coins_after;
};

class FailPanelShopping : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        if (run_) run_->end(world_);
        run_.reset();
        engine::application().clear_quit_request();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame_;
            world_.step(1.f / 60.f);
        }
    }
    bool shown(const std::string& path) {
        auto* o = world_.find(path);
        return o && o->active_in_hierarchy();
    }
    // A hand like the bot's: one press every six frames, on buttons on screen.
    bool press(const std::string& path) {
        auto* o = world_.find(path);
        auto* b = o ? o->get_component<engine::Button>() : nullptr;
        if (frame_ < next_press_ || !b || !o->active_in_hierarchy()) return false;
        next_press_ = frame_ + 6;
        return b->press();
    }

    engine::World world_;
    std::unique_ptr<app::Run> run_;
    fs::path dir_ = fs::temp_directory_path() / ("varnok_bot_store_" + std::to_string(::getpid()));
    long long frame_ = 0, next_press_ = 0;
};

TEST_P(FailPanelShopping, buys_the_stock_it_can_pay_for_and_returns_to_the_panel) {
    const Case& c = GetParam();
    fs::remove_all(dir_);
    std::string error;
    run_ = shell_test::start_run(world_, "1", 3, dir_, error);
    ASSERT_TRUE(run_) << error;
    auto& prefs = engine::prefs();
    prefs.set_int("total_coins", c.coins);
    prefs.set_int("medic_pack_count", 0);
    prefs.set_int("air_strike_count", 0);
    frames(3);
    ASSERT_TRUE(press("StartCanvas/StartPanel/StartButton"));
    frames(10);
    world_.find_with_tag("ingamegui")->send_message("player_dead");
    frames(90);
    ASSERT_TRUE(shown("PanelCanvas/LevelFailPanel"));

    // The level's end put an interstitial over the panel.
    const std::string ad = world_.find_with_tag("ads_obj")->path() + "/AdsCanvas/NetworkAd";
    ASSERT_TRUE(shown(ad));

    BotStore store;
    int calls = 0;
    bool store_opened = false;
    while (store.shop(world_, [this](const std::string& p) { return press(p); }) && calls < 600) {
        ++calls;
        frames(1);
        store_opened = store_opened || shown("StoreCanvas/Store");
    }
    EXPECT_LT(calls, 600) << "done shopping";
    EXPECT_FALSE(shown(ad)) << "closed by its button, the first tap";
    EXPECT_TRUE(shown("PanelCanvas/LevelFailPanel")) << "back on the fail panel";
    EXPECT_FALSE(shown("StoreCanvas/Store"));
    EXPECT_EQ(world_.time().time_scale, 1.f);
    EXPECT_EQ(store_opened, c.coins_after != c.coins) << "the store is opened only to buy";
    EXPECT_EQ(prefs.get_int("medic_pack_count"), c.kits);
    EXPECT_EQ(prefs.get_int("air_strike_count"), c.strikes);
    EXPECT_EQ(prefs.get_int("armour_selected", -1), c.armour_selected);
    EXPECT_EQ(prefs.get_int("total_coins"), c.coins_after);
    EXPECT_FALSE(store.shop(world_, [this](const std::string& p) { return press(p); })) << "once per visit";
}

// Two kits first, then an air strike, then a third kit, each at the cheapest
// offer that fits (one kit 40, one strike 60); armour (200) only with 400 more to spare.
INSTANTIATE_TEST_SUITE_P(Coins, FailPanelShopping,
                         ::testing::Values(Case{"too_few_for_a_kit", 30, 0, 0, -1, 30},
                                           Case{"one_kit", 50, 1, 0, -1, 10},
                                           Case{"the_stock", 700, 3, 1, -1, 520},
                                           Case{"the_stock_and_armour", 2000, 3, 1, 0, 1620}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
