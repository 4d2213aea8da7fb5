// A blast shakes the player's view when it goes off near him, less with distance
// and not at all across the field: the shipped blasts as the game spawns them.
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera_shake.h"
#include "tests/support/game_test_support.h"

namespace {

struct BlastCase {
    const char* blast;
    float distance;  // metres in front of the camera
    bool shakes;
};

class BlastShake : public game_test::GameWorld, public ::testing::WithParamInterface<BlastCase> {
protected:
    void blast(const char* name, float z) {
        std::string err;
        auto t = engine::Assets::instance().get_template(name, err);
        ASSERT_TRUE(t) << err;
        ASSERT_TRUE(world.instantiate(*t, {0.f, 0.f, z}, engine::identity_rotation()));
    }
};

TEST_P(BlastShake, a_blast_shakes_the_view_only_within_its_reach) {
    const auto c = GetParam();
    load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "position": [0, 2, 0], "components": [
        {"type": "Camera"}, {"type": "CameraShake", "enabled": false, "strength": 0.25, "decay": 0.5}]}]})");
    auto* shake = any("Cam")->get_component<engine::CameraShake>();
    step();
    blast(c.blast, c.distance);
    step(2);
    if (c.shakes) {
        EXPECT_GT(shake->current(), 0.f) << c.blast << " at " << c.distance << " m";
    } else {
        EXPECT_EQ(shake->current(), 0.f) << c.blast << " at " << c.distance << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BlastShake,
                         ::testing::Values(BlastCase{"air_strike_explosion", 20.f, true},
                                           BlastCase{"air_strike_explosion", 400.f, false},
                                           BlastCase{"rocket_explosion", 15.f, true},
                                           BlastCase{"rocket_explosion", 300.f, false},
                                           BlastCase{"bomb_explosion", 30.f, true}));

// The nearer blast shakes harder, and a weaker one does not cut short a stronger one under way.
TEST_F(BlastShake, the_nearer_blast_shakes_harder_and_a_weaker_one_keeps_the_stronger) {
    load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera"}, {"type": "CameraShake", "enabled": false}]}]})");
    auto* shake = any("Cam")->get_component<engine::CameraShake>();
    step();
    blast("rocket_explosion", 50.f);
    step();
    const float far = shake->current();
    shake->set_enabled(false);
    blast("rocket_explosion", 10.f);
    step();
    const float near = shake->current();
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0.f);
    blast("rocket_explosion", 70.f);
    step();
    EXPECT_GT(shake->current(), far) << "the weaker, later blast took over the stronger shake";
}

}  // namespace
