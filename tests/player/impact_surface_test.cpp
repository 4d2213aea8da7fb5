// Which surface a round shows where it strikes: the nearest ancestor's, the first
// of the list when none names one, and water where the land lies under a water plane.
#include "engine/core/assets.h"
#include "game/player/bullet_impact.h"
#include "tests/support/game_test_support.h"

namespace {

struct SurfaceCase {
    const char* struck;
    engine::vec3 point;
    const char* surface;
};

class ImpactSurface : public game_test::GameWorld, public ::testing::WithParamInterface<SurfaceCase> {
protected:
    void SetUp() override {
        load(R"({"objects": [
            {"name": "Level", "components": [{"type": "impact_surface", "surface": "snow"}], "children": [
                {"name": "Ground"},
                {"name": "Geometry", "components": [{"type": "impact_surface", "surface": "stone"}], "children": [
                    {"name": "Wall"},
                    {"name": "River", "position": [0, 1, 50], "scale": [2, 1, 3], "components": [
                        {"type": "impact_surface", "surface": "water", "water_plane": true}]}]}]},
            {"name": "Soldier", "components": [{"type": "impact_surface", "surface": "flesh"}], "children": [{"name": "Leg"}]},
            {"name": "Truck", "components": [{"type": "impact_surface", "surface": "metal"}]},
            {"name": "Loose"},
            {"name": "Bullet", "components": [{"type": "bullet_impact", "surfaces": ["dirt", "snow", "water", "metal", "stone", "flesh"]}]}
        ]})");
    }
};

TEST_P(ImpactSurface, a_strike_shows_the_surface_it_meets) {
    const auto c = GetParam();
    auto* fx = any("Bullet")->get_component<game::bullet_impact>();
    EXPECT_EQ(fx->surface_at(*any(c.struck), c.point), c.surface) << c.struck;
}

// The river plane spans x in [-10, 10], z in [35, 65] at height 1.
INSTANTIATE_TEST_SUITE_P(Cases, ImpactSurface, ::testing::Values(
    SurfaceCase{"Ground", {0, 0, 10}, "snow"},       // the level's own
    SurfaceCase{"Wall", {0, 1, 10}, "stone"},        // the nearest ancestor's
    SurfaceCase{"Leg", {0, 1, 10}, "flesh"},
    SurfaceCase{"Loose", {0, 0, 10}, "dirt"},        // none named: the first
    SurfaceCase{"Ground", {5, 0.2f, 40}, "water"},   // the bed under the river
    SurfaceCase{"Ground", {12, 0.2f, 40}, "snow"},   // beside it
    SurfaceCase{"Ground", {5, 2.f, 40}, "snow"},     // above its surface
    SurfaceCase{"Leg", {5, 0.5f, 40}, "flesh"},      // a body in the water still bleeds
    SurfaceCase{"Truck", {5, 0.5f, 40}, "metal"}));

}  // namespace
