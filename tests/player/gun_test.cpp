// The gun: its level values, what a shot decides, the fire cycle and the launcher.
#include "engine/core/random.h"
#include "game/player/player_bullet_mover.h"
#include "tests/player/player_test_support.h"

using game::Gun;
using game::GameManager;

namespace {

// Runs a gun rig frame by frame in a small world and checks what a shot does to ammunition,
// damage, view kick and firing state. A typical test loads the rig, puts targets ahead on the z
// axis, waits for the gun to be ready and calls Shoot directly, then reads the gun's fields, the
// spawned bullet and the event log. The level number, the zoom flag and the golden-bullet flag are
// static, so a test sets them before the step that depends on them and clears what would mislead
// the next one. Frames advance by explicit step calls, so nothing fires, cools or reloads between
// them.
class GunTest : public player_test::Rig {};

struct UpgradeCase {
    int level, clip, damage, zoom;
    // Expected results start here; the fields above are the inputs handed to the level and the
    // rig.
    int cartridges, gun_damage;
    float fov_at_full_slider;
};

class GunUpgrades : public player_test::Rig, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(GunUpgrades, cartridges_damage_and_zoom_follow_the_upgrade_levels) {
    const auto& c = GetParam();
    // The level goes in before the rig loads, so that values derived at start-up see it.
    GameManager::level_no = c.level;
    load_rig(c.clip, c.damage, c.zoom);
    auto* g = rifle();
    EXPECT_EQ(g->clip_size_bullets, c.cartridges);
    EXPECT_EQ(g->AmmoIn, c.cartridges);
    EXPECT_EQ(g->Clip, c.cartridges);
    EXPECT_EQ(g->ClipSize, c.cartridges);
    EXPECT_EQ(g->gun_damage, c.gun_damage);

    // Zoomed at full slider the view narrows from 40 degrees by the zoom threshold.
    auto* slider = world.create_object("Slider")->add_component<engine::Slider>();
    g->zoom_slider = slider;
    slider->value = 1.f;
    g->Zoom();
    step();
    EXPECT_FLOAT_EQ(g->NormalCamera->field_of_view, c.fov_at_full_slider);
    // Zoom is not called again: the slider is read while zoomed, and at 0 the zoomed view stays at
    // 40 degrees.
    slider->value = 0.f;
    step();
    EXPECT_FLOAT_EQ(g->NormalCamera->field_of_view, 40.f);
}

// Cartridges rise by 15 a level: 25, 40, 55. In level 3 damage is 30 per damage level (1 gives 30,
// 4 gives 120), while level 1 expects 150 even at damage level 1. The zoom threshold grows by 5
// from 20, so zoom level 2 gives 40 - 25 = 15 degrees and zoom level 5 gives 40 - 40 = 0.
INSTANTIATE_TEST_SUITE_P(Levels, GunUpgrades,
                         ::testing::Values(UpgradeCase{3, 1, 1, 1, 25, 30, 20.f}, UpgradeCase{3, 3, 4, 5, 55, 120, 0.f},
                                           UpgradeCase{1, 1, 1, 1, 25, 150, 20.f},
                                           UpgradeCase{2, 2, 5, 2, 40, 150, 15.f}));

TEST_F(GunTest, a_body_hit_on_a_soldier_sends_a_bullet_with_the_gun_damage_toward_the_hit_point) {
    load_rig();
    auto* soldier = target("soldier", "enemy_soldier", 40.f);
    auto* other = target("other_soldier", "enemy_soldier", 80.f);
    // A second soldier, moved 30 units off the line of fire, keeps the first from being the last
    // one, which would take the golden bullet instead.
    other->transform().set_position({30.f, 0.f, 80.f});
    wait_ready(rifle());
    rifle()->Shoot();
    auto spawned = log.spawns("test_bullet");
    ASSERT_EQ(spawned.size(), 1u);
    auto* bullet = world.find_object_of_type<game::player_bullet_mover>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->target_object.get(), soldier);
    EXPECT_FLOAT_EQ(bullet->damage_is, 30.f);
    // The ray meets the soldier one unit before its centre, at z 39. The aim may be off by up to
    // 0.35 on each axis, so the largest distance is the cube's half diagonal, 0.35 * sqrt(3),
    // about 0.61.
    EXPECT_LE(glm::distance(bullet->target, engine::vec3{0.f, 0.f, 39.f}), 0.35f * std::sqrt(3.f) + 1e-3f);
    EXPECT_EQ(rifle()->AmmoIn, 24);
    EXPECT_EQ(rifle()->gunState, Gun::Cooling);
    EXPECT_FLOAT_EQ(motor()->stunY, 10.f);
    EXPECT_EQ(GameManager::headshots, 0);
}

TEST_F(GunTest, a_head_hit_carries_ten_thousand_more_counts_a_head_shot_and_aims_at_the_root) {
    load_rig();
    target("other", "enemy_soldier", 80.f)->transform().set_position({30.f, 0.f, 80.f});
    auto* soldier = target("soldier", "enemy_soldier", 60.f);
    soldier->transform().set_position({0.f, -30.f, 60.f});  // only its head is on the ray
    auto* head = target("head", "head", 40.f, soldier);
    // The head is placed after its root has moved, because moving the parent later would carry the
    // head off the ray.
    head->transform().set_position({0.f, 0.f, 40.f});
    wait_ready(rifle());
    rifle()->Shoot();
    auto* bullet = world.find_object_of_type<game::player_bullet_mover>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->target_object.get(), soldier);
    // The gun's 30 plus the head bonus of 10000.
    EXPECT_FLOAT_EQ(bullet->damage_is, 10030.f);
    EXPECT_EQ(GameManager::headshots, 1);
    EXPECT_TRUE(any("HeadShot")->active_self());
    EXPECT_EQ(any("HeadShot")->tag(), "Untagged");
    EXPECT_EQ(log.messages("play_head_shot").size(), 1u);
}

TEST_F(GunTest, a_head_hit_without_the_blip_counts_as_a_body_hit_on_the_root) {
    load_rig();
    // Without this object the head bonus and the head shot count are both skipped, yet the bullet
    // still aims at the root soldier with the plain 30.
    rifle()->head_shot_obj = nullptr;
    target("other", "enemy_soldier", 80.f)->transform().set_position({30.f, 0.f, 80.f});
    auto* soldier = target("soldier", "enemy_soldier", 60.f);
    soldier->transform().set_position({0.f, -30.f, 60.f});
    target("head", "head", 40.f, soldier)->transform().set_position({0.f, 0.f, 40.f});
    wait_ready(rifle());
    rifle()->Shoot();
    auto* bullet = world.find_object_of_type<game::player_bullet_mover>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->target_object.get(), soldier);
    EXPECT_FLOAT_EQ(bullet->damage_is, 30.f);
    EXPECT_EQ(GameManager::headshots, 0);
    EXPECT_TRUE(lines.contains("head shot blip is missing"));
}

// Held FIRE at the sky calls Shoot every frame: the fire cycle spaces those shots
// as any others, though none spends a round or spawns a bullet.
TEST_F(GunTest, a_shot_into_empty_sky_spends_nothing_but_keeps_to_the_fire_cycle) {
    load_rig();
    wait_ready(rifle());
    // Cleared first, so that the 10 below can come from this shot alone.
    motor()->stunY = 0.f;
    rifle()->Shoot();
    EXPECT_FLOAT_EQ(motor()->stunY, 10.f) << "the shot kicks the view";
    // The shot time is stamped although nothing was hit; without it a held button would kick the
    // view on each frame.
    EXPECT_EQ(rifle()->timefire, world.time().time);
    for (int i = 0; i < 3; ++i) {
        step();
        // Cleared after the step, so any kick found below must come from the next Shoot and not
        // from what is left of the first.
        motor()->stunY = 0.f;
        rifle()->Shoot();
        EXPECT_FLOAT_EQ(motor()->stunY, 0.f) << "no second shot within the cycle";
    }
    EXPECT_TRUE(log.spawns("test_bullet").empty());
    EXPECT_EQ(rifle()->AmmoIn, 25);
    ASSERT_TRUE(step_until([&] { return rifle()->gunState == Gun::Ready; }, 120));
    step(30);
    motor()->stunY = 0.f;
    rifle()->Shoot();
    EXPECT_FLOAT_EQ(motor()->stunY, 10.f) << "after the cycle the next one fires";
}

TEST_F(GunTest, blockers_and_misses_carry_no_damage_and_blockers_ask_for_the_waste_cue) {
    load_rig();
    target("wall", "blocker", 30.f);
    wait_ready(rifle());
    rifle()->Shoot();
    auto* bullet = world.find_object_of_type<game::player_bullet_mover>();
    ASSERT_NE(bullet, nullptr);
    // A blocker still gets a bullet, but one that carries no damage.
    EXPECT_FLOAT_EQ(bullet->damage_is, 0.f);
    EXPECT_EQ(log.messages("play_dont_waste_bulet").size(), 1u);
}

TEST_F(GunTest, the_last_soldier_takes_the_golden_bullet_instead_of_an_ordinary_one) {
    load_rig();
    // The sole soldier in the scene, so this hit is on the last one.
    auto* soldier = target("soldier", "enemy_soldier", 40.f);
    wait_ready(rifle());
    rifle()->Shoot();
    EXPECT_TRUE(log.spawns("test_bullet").empty());
    ASSERT_EQ(log.spawns("test_golden").size(), 1u);
    EXPECT_EQ(log.messages("golden_shot_stop_navmesh_agent").size(), 1u);
    auto final_gb = log.messages("set_final_gb");
    ASSERT_EQ(final_gb.size(), 1u);
    EXPECT_EQ(log.messages("set_final_target").size(), 1u);
    // The soldier's name is searched for in the whole dumped payload, so the check does not depend
    // on which field holds it.
    EXPECT_NE(final_gb[0].fields.dump().find(soldier->name()), std::string::npos);
}

TEST_F(GunTest, no_shot_while_a_golden_bullet_flies_or_the_gun_is_inactive) {
    load_rig();
    target("soldier", "enemy_soldier", 40.f);
    // With a single soldier the shot would be golden, and the empty test_bullet list below would
    // prove nothing.
    target("other", "enemy_soldier", 40.f)->transform().set_position({30.f, 0.f, 40.f});
    wait_ready(rifle());
    game::golden_effect_controller::is_golden_bullet = true;
    rifle()->Shoot();
    // Cleared before the second attempt so that Active alone has to stop it, and because the flag
    // is static and would outlive this test.
    game::golden_effect_controller::is_golden_bullet = false;
    rifle()->Active = false;
    rifle()->Shoot();
    EXPECT_TRUE(log.spawns("test_bullet").empty());
    EXPECT_EQ(rifle()->AmmoIn, 25);
}

TEST_F(GunTest, a_bolt_action_rifle_fires_its_load_with_cooling_between_then_bolts_one_spare_load_in) {
    load_rig();
    target("wall", "blocker", 30.f, nullptr, 400.f);  // wide enough that the kick stays on it
    auto* g = rifle();
    wait_ready(g);
    int shots = 0;
    // A negative time means no shot has gone out yet, so the first shot has no gap to measure.
    double last = -1;
    // Ask every frame, as the held fire button does.
    for (int frame = 0; frame < 60 * 40 && shots < 25; ++frame) {
        const double before = g->timefire;
        g->Shoot();
        // A changed timefire is the sign that Shoot was accepted; calls made during cooling leave
        // it alone.
        if (g->timefire != before) {
            if (last >= 0) {
                EXPECT_GE(g->timefire - last, g->CooldownTime) << shots;
            }
            last = g->timefire;
            ++shots;
        }
        step();
    }
    ASSERT_EQ(shots, 25);
    EXPECT_EQ(g->AmmoIn, 0);
    // Shots drain AmmoIn here, while Clip holds the spare loads and is untouched until the bolt
    // runs.
    EXPECT_EQ(g->Clip, 25);
    ASSERT_TRUE(step_until([&] { return g->gunState == Gun::Bolting; }, 120));
    // Bolting takes one spare load, 25 to 24, as it begins; AmmoIn stays at 0 until the bolt has
    // finished and then returns to 25.
    EXPECT_EQ(g->Clip, 24);
    g->Shoot();  // no shot while the bolt runs
    EXPECT_EQ(g->AmmoIn, 0);
    // The case flies once the bolt clip passes the bolt time; the bolt ends past 0.9.
    ASSERT_TRUE(step_until([&] { return !log.spawns("test_shell").empty(); }, 120));
    EXPECT_GT(g->get_component<engine::Animation>()->normalized_time("Bolt"), g->BoltTime);
    ASSERT_TRUE(step_until([&] { return g->gunState == Gun::Ready; }, 120));
    EXPECT_EQ(g->AmmoIn, 25);
    // Still one case at the end of the bolt: it flies once per bolting, not once per frame past
    // the bolt time.
    EXPECT_EQ(log.spawns("test_shell").size(), 1u);
    auto counts = log.int_values("set_bullet_active");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 25);
}

TEST_F(GunTest, a_semi_automatic_rifle_counts_shots_from_its_clip_and_reloads_when_it_is_empty) {
    load_rig();
    target("wall", "blocker", 30.f, nullptr, 400.f);
    auto* g = rifle();
    g->SemiAuto = true;
    // A short clip reaches the reload after two shots instead of 25.
    g->Clip = 2;
    wait_ready(g);
    for (int expected_clip : {1, 0}) {
        g->Shoot();
        // In this mode the count comes off Clip and AmmoIn stays full, the reverse of the
        // bolt-action rifle.
        EXPECT_EQ(g->AmmoIn, 25);
        EXPECT_EQ(g->Clip, expected_clip);
        EXPECT_EQ(g->gunState, Gun::Ready);
        // Fifteen frames pass so that the next call is not refused for coming too soon.
        step(15);
    }
    g->Shoot();  // the clip was empty: this shot goes out and the reload starts
    EXPECT_EQ(g->gunState, Gun::ReloadStart);
    step();
    EXPECT_EQ(g->gunState, Gun::Reloading);
    ASSERT_TRUE(step_until([&] { return g->gunState == Gun::Ready; }, 120));
    EXPECT_EQ(g->Clip, g->ClipSize);
}

// Leaving the zoom by a reload or a weapon switch puts the HUD back as the zoom
// button does: scope down, crosshair up, at the normal field of view.
TEST_F(GunTest, a_reload_or_a_switch_started_while_zoomed_unzooms_the_view_and_its_panels) {
    // Both ways out of the zoom go through the same checks, on a freshly loaded rig each time.
    for (bool by_switch : {false, true}) {
        SCOPED_TRACE(by_switch ? "switch" : "reload");
        load_rig();
        auto* scope = world.create_object("ScopePanel");
        auto* crosshair = world.create_object("Crosshair");
        // Hidden by hand to match the unzoomed state, so that its appearance below is the work of
        // Zoom.
        scope->set_active(false);
        auto* g = rifle();
        g->machine_zoom_panel = scope;
        g->non_zoom_panel = crosshair;
        g->Zoom();
        ASSERT_TRUE(Gun::Zooming);
        EXPECT_TRUE(scope->active_self());
        EXPECT_FALSE(crosshair->active_self());
        if (by_switch) g->SetActive(false);
        else g->Reload();
        step(2);
        EXPECT_FALSE(Gun::Zooming);
        EXPECT_FALSE(scope->active_self());
        EXPECT_TRUE(crosshair->active_self());
        step(30);
        // The view eases back rather than jumping, hence the half second of frames and the
        // tolerance of one degree.
        EXPECT_NEAR(g->NormalCamera->field_of_view, 60.f, 1.f);
        if (by_switch) g->SetActive(true);
        // Zoom is a toggle. If the reload or switch had left the flag set, this call would zoom
        // out instead of in.
        g->Zoom();
        EXPECT_TRUE(Gun::Zooming);
        EXPECT_TRUE(scope->active_self());
        // Zooms out again, since the static flag would otherwise carry over into the next pass.
        g->Zoom();
    }
}

TEST_F(GunTest, a_rifle_without_reserve_stays_in_reload_start) {
    load_rig();
    auto* g = rifle();
    // With no endless ammunition and an empty pack there is nothing to load, so the state must not
    // move on to Reloading. The 120 frames match the limit within which a supplied rifle gets back
    // to Ready.
    g->InfinityAmmo = false;
    g->AmmoPack = 0;
    g->Reload();
    step(120);
    EXPECT_EQ(g->gunState, Gun::ReloadStart);
}

struct LauncherCase {
    int level;
    // One list serves for both the helicopters and the humvees, so a 1 in it stands for one of
    // each.
    std::vector<int> helis;
    int first_report;
    bool loaded_shown;
};

class Launcher : public player_test::Rig, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(Launcher, counts_the_level_rockets) {
    const auto& c = GetParam();
    GameManager::level_no = c.level;
    // Written out as a JSON array so that it can be spliced into the scene text below.
    const std::string helis = nlohmann::json(c.helis).dump();
    load_rig(1, 1, 1,
             env() + R"(, {"name": "Manager", "components": [{"type": "GameManager"}]},
                 {"name": "Spawner", "tag": "enemy_spawner", "components": [{"type": "enemy_spawner",
                 "number_of_helis": )" + helis + R"(, "number_of_humvees": )" + helis + "}]}");
    holder()->SwitchGun(0);
    step();
    auto reports = log.int_values("update_rocket_count_left");
    ASSERT_FALSE(reports.empty());
    // The first report is the one compared: in the level one test below, rocket_count reads
    // 9999999 after the same switch, while the first report here is 3.
    EXPECT_EQ(reports.front(), c.first_report);
    EXPECT_EQ(any("Loaded")->active_self(), c.loaded_shown);
}

// One of each vehicle gives 3 rockets in level 1 and two of each give 4 in level 3. Level 5 starts
// with 0 despite four of each, so its loaded rocket is hidden.
INSTANTIATE_TEST_SUITE_P(Levels, Launcher,
                         ::testing::Values(LauncherCase{1, {0, 1, 0, 0, 0, 0}, 3, true},
                                           LauncherCase{3, {0, 0, 0, 2, 0, 0}, 4, true},
                                           LauncherCase{5, {0, 1, 1, 1, 1, 0}, 0, false}));

TEST_F(GunTest, the_level_one_launcher_never_runs_out) {
    GameManager::level_no = 1;
    load_rig();
    holder()->SwitchGun(0);
    step();
    auto* g = launcher();
    EXPECT_EQ(g->rocket_count, 9999999);
    target("truck", "Enemy", 40.f);
    // Seventy frames, a little over a second, let the launcher become ready after the switch.
    step(70);
    g->Shoot();
    ASSERT_EQ(log.spawns("test_rocket").size(), 1u);
    EXPECT_EQ(log.int_values("update_rocket_count_left").back(), 9999998);
    // The loaded rocket disappears with the shot and stays hidden until the re-arm.
    EXPECT_FALSE(any("Loaded")->active_self());
    // The re-arm shows the loaded rocket again after a third of the bolt clip.
    ASSERT_TRUE(step_until([&] { return any("Loaded")->active_self(); }, 240));
    EXPECT_FALSE(g->is_active_time);
}

TEST_F(GunTest, a_launcher_out_of_rockets_only_shows_the_notice) {
    GameManager::level_no = 5;
    load_rig();
    holder()->SwitchGun(0);
    step();
    auto* g = launcher();
    // Asserted first, because with a rocket left the checks below would test another case.
    ASSERT_EQ(g->rocket_count, 0);
    // Something to hit, so that the missing rocket cannot be put down to an empty sky.
    target("truck", "Enemy", 40.f);
    step(70);
    g->Shoot();
    EXPECT_TRUE(any("Notice")->active_self());
    EXPECT_TRUE(log.spawns("test_rocket").empty());
}

TEST_F(GunTest, a_rocket_never_becomes_the_golden_bullet) {
    load_rig();
    holder()->SwitchGun(0);
    step();
    // Set by hand so that the shot does not depend on the level's count.
    launcher()->rocket_count = 3;
    // The same lone soldier that earns the rifle's golden bullet.
    target("soldier", "enemy_soldier", 40.f);
    step(70);
    launcher()->Shoot();
    EXPECT_EQ(log.spawns("test_rocket").size(), 1u);
    EXPECT_TRUE(log.spawns("test_golden").empty());
}

TEST_F(GunTest, the_switch_toggles_between_the_launcher_and_the_chosen_weapon) {
    load_rig();
    auto* h = holder();
    EXPECT_EQ(h->GunIndex, 1);
    EXPECT_TRUE(any("rifle")->active_self());
    EXPECT_FALSE(any("rocket_launcher")->active_self());
    h->SwitchGun();
    EXPECT_EQ(h->GunIndex, 0);
    EXPECT_TRUE(any("rocket_launcher")->active_self());
    EXPECT_FALSE(any("rifle")->active_self());
    h->SwitchGun();
    EXPECT_EQ(h->GunIndex, 1);
    // The first 1 is reported while the rig loads, the other two by the switches.
    EXPECT_EQ(log.int_values("set_weapon_number"), (std::vector<int>{1, 0, 1}));
    // An index outside the list leaves every weapon hidden.
    h->SwitchGun(7);
    EXPECT_FALSE(any("rifle")->active_self());
    EXPECT_FALSE(any("rocket_launcher")->active_self());
}

TEST_F(GunTest, the_crosshair_turns_red_on_enemies_and_green_on_anything_else) {
    load_rig();
    auto* img = world.create_object("Cross")->add_component<engine::Image>();
    rifle()->crosshair = img;
    auto* wall = target("wall", "blocker", 30.f);
    step();
    EXPECT_EQ(img->color, (engine::vec4{0.f, 1.f, 0.f, 1.f}));
    // The same object with a new tag, so the colour change can come from the tag alone.
    wall->set_tag("explosion_barrel");
    step();
    EXPECT_EQ(img->color, (engine::vec4{1.f, 0.f, 0.f, 1.f}));
    // Removed at once, so the next step's ray has nothing to meet.
    world.destroy_immediate(wall);
    step();
    EXPECT_EQ(img->color, (engine::vec4{1.f, 0.f, 0.f, 1.f}));  // no hit leaves it as it was
}

TEST_F(GunTest, the_cartridge_display_shows_icon_i_while_the_count_is_at_least_i) {
    load(R"({"objects": [{"name": "Fired", "active": false}, {"name": "B0"}, {"name": "B1"}, {"name": "B2"},
        {"name": "B3"}, {"name": "Panel", "components": [{"type": "clip_size_manager",
         "bullets": ["B0", "B1", "B2", "B3"], "fired_bullet_anim": "Fired"}]}]})");
    step();
    auto* panel = any("Panel");
    const struct {
        int count;
        bool shown[4];
    } cases[] = {{3, {true, true, true, true}}, {1, {true, true, false, false}}, {0, {true, false, false, false}}};
    const char* const icons[] = {"B0", "B1", "B2", "B3"};
    // One panel takes the counts in falling order. Icons are numbered from 0, so a count of 3
    // lights all four and a count of 0 still lights B0.
    for (auto& c : cases) {
        panel->send_message("set_bullet_active", c.count);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(any(icons[i])->active_self(), c.shown[i]) << c.count << " icon " << i;
    }
    // Started from the first upgrade level (1): a count below it pops the fired notice.
    EXPECT_TRUE(any("Fired")->active_self());
}

}  // namespace
