/*
 * Lets a timed spawner run over a marker object and checks its pace, the area and height of its
 * drops, their parent and scale, and that it pauses at ObjectCount live enemies and resumes when
 * they are gone.
 */
#include "game/enemies/waves/spawner.h"

#include "engine/render/mesh_renderer.h"
#include "tests/support/game_test_support.h"

using TimedSpawner = game_test::GameWorld;

TEST_F(TimedSpawner, timed_spawner_drops_copies_until_enough_enemies_are_about) {
    game_test::add_template("ts_crate", R"({"name": "crate", "tag": "Enemy"})");
    load(R"({"objects": [
      {"name": "drop", "position": [50, 0, 50], "components": [
        {"type": "MeshRenderer", "mesh": "box"},
        {"type": "Spawner", "ObjectSpawn": "ts_crate", "parent": "holder", "TimeSpawn": 1, "ObjectCount": 3, "Radiun": 4}]},
      {"name": "holder"}
    ]})");
    step();
    EXPECT_FALSE(world.find("drop")->get_component<engine::MeshRenderer>()->enabled()) << "an invisible marker";
    // With the step above this makes 59 frames, just short of the 1 s TimeSpawn.
    step(58);
    EXPECT_TRUE(log.spawns("ts_crate").empty());
    // Time for six more drops, so three shows the limit at work.
    step(6 * 60);
    auto spawns = log.spawns("ts_crate");
    ASSERT_EQ(spawns.size(), 3u) << "stops at ObjectCount enemies";
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        auto p = game_test::spawn_position(spawns[i]);
        // Marker at 50, Radiun 4: x and z fall in 46 to 54, upper end excluded.
        EXPECT_GE(p.x, 46.f);
        EXPECT_LT(p.x, 54.f);
        EXPECT_FLOAT_EQ(p.y, 20.f);
        EXPECT_GE(p.z, 46.f);
        EXPECT_LT(p.z, 54.f);
        if (i > 0) {
            EXPECT_NEAR(spawns[i].time - spawns[i - 1].time, 1.0, 1.0 / 60 + 1e-6);
        }
    }
    auto* holder = world.find("holder");
    ASSERT_EQ(holder->transform().child_count(), 3);
    for (auto* crate : holder->transform().children()) {
        const float s = crate->transform().local_scale().x;
        EXPECT_GE(s, 5.f);
        EXPECT_LE(s, 19.f);
        // Scales are whole numbers.
        EXPECT_EQ(s, static_cast<float>(static_cast<int>(s)));
    }
    for (auto* crate : world.find_all_with_tag("Enemy")) world.destroy(crate);
    // One interval plus a frame: exactly one new crate.
    step(61);
    EXPECT_EQ(log.spawns("ts_crate").size(), 4u) << "resumes once enemies are gone";
}
