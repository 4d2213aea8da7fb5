// A low helicopter or drone raises dust from the ground under it; higher up, none.
#include <glm/geometric.hpp>

#include "engine/core/assets.h"
#include "engine/render/particle_emitter.h"
#include "game/enemies/vehicles/rotor_wash.h"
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

}  // namespace
