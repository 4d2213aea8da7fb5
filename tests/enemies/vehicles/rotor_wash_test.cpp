// A low helicopter or drone raises dust from the ground under it; higher up, none.
#include <glm/geometric.hpp>

#include "engine/core/assets.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_emitter.h"
#include "game/enemies/vehicles/rotor_wash.h"
#include "game/session/game_manager.h"
#include "tests/support/game_test_support.h"

namespace {

struct WashCase {
    const char* vehicle;
    float height;  // of the vehicle over the ground, metres
    bool dust;
};

class RotorWash : public game_test::GameWorld, public ::testing::WithParamInterface<WashCase> {};

TEST_P(RotorWash, dust_rises_from_the_ground_under_a_low_rotor_only) {
    const auto c = GetParam();
    load(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [200, 1, 200]}]}]})");
    std::string err;
    auto t = engine::Assets::instance().get_template(c.vehicle, err);
    ASSERT_TRUE(t) << err;
    auto* v = world.instantiate(*t, {3.f, c.height, 4.f}, engine::identity_rotation());
    ASSERT_TRUE(v);
    // The vehicle's own controller would fly it off; only the wash is under test.
    for (auto& comp : v->components())
        if (comp.get() != v->get_component<game::rotor_wash>()) comp->set_enabled(false);
    step(20);
    auto* wash = v->get_component<game::rotor_wash>();
    ASSERT_TRUE(wash && wash->dust);
    EXPECT_EQ(wash->dust->is_playing(), c.dust) << c.vehicle << " at " << c.height << " m";
    if (c.dust) {
        EXPECT_NEAR(wash->dust->transform().position().y, 0.2f, 0.05f) << "the dust sits on the ground";
        EXPECT_FALSE(wash->dust->particles().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RotorWash,
                         ::testing::Values(WashCase{"helicopter", 12.f, true}, WashCase{"helicopter", 60.f, false},
                                           WashCase{"drone", 4.f, true}, WashCase{"drone", 25.f, false}));

// On the shipped levels the helicopters hover where their dust shows: every point
// they fly to lies within the wash's reach of the ground below it (one level of
// each terrain kind, and the last).
class ShippedRotorWash : public game_test::GameWorld, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedRotorWash, the_helicopters_hover_within_the_washs_reach_of_the_ground) {
    world.set_background_loading(false);
    game::GameManager::level_no = GetParam();
    std::string err;
    ASSERT_TRUE(world.load_scene("1", &err)) << err;
    step(2);
    auto heli = engine::Assets::instance().get_template("helicopter", err);
    ASSERT_TRUE(heli) << err;
    auto* probe = world.instantiate(*heli, {0.f, 500.f, 0.f}, engine::identity_rotation());
    auto* wash = probe->get_component<game::rotor_wash>();
    ASSERT_NE(wash, nullptr);
    const float reach = wash->reach, below = wash->below;
    engine::destroy(probe);
    step();
    int points = 0;
    for (auto* set : world.find_all_with_tag("heli_dest_pos"))
        for (auto* p : set->transform().children()) {
            const engine::vec3 at = p->transform().position() - engine::vec3{0.f, below, 0.f};
            auto hit = engine::physics::raycast(at, {0.f, -1.f, 0.f}, 1000.f);
            ASSERT_TRUE(hit) << p->path() << " has no ground below it";
            EXPECT_LT(hit->distance, reach) << p->path() << " hovers " << hit->distance + below << " m up";
            ++points;
        }
    EXPECT_GT(points, 0) << "level " << GetParam() << " sends helicopters";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedRotorWash, ::testing::Values(5, 7, 8, 9, 30));

}  // namespace
