// A spent case thrown the way the rifles and the kit throw one, as shipped (the
// "spent_case" template: a 20 g box), falls by the shooter and comes to rest.
#include <glm/geometric.hpp>

#include "engine/core/assets.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/shared/spent_case.h"
#include "tests/support/game_test_support.h"

namespace {

struct Throw {
    const char* by;
    engine::vec3 force;  // what the weapon pushes the case with over a step
    bool spun;           // the rifle's random spin (Euler angles x 10)
};

class SpentCase : public game_test::GameWorld, public ::testing::WithParamInterface<Throw> {};

TEST_P(SpentCase, falls_near_the_shooter_and_comes_to_rest) {
    const Throw& t = GetParam();
    auto* ground = world.create_object("Ground");
    ground->transform().set_local_scale({40.f, 1.f, 40.f});
    ground->transform().set_position({0.f, -0.5f, 0.f});
    ground->add_component<engine::BoxCollider>();
    std::string err;
    engine::TemplateRef shell{"spent_case", engine::Assets::instance().get_template("spent_case", err)};
    ASSERT_TRUE(shell) << err;
    const engine::vec3 from{0.f, 1.5f, 0.f};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        engine::random::seed(seed);
        auto* c = world.instantiate(shell, from, engine::random::rotation());
        auto* body = c->get_component<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        const engine::vec3 spin = t.spun ? engine::to_euler(engine::random::rotation()) * 10.f : engine::vec3{0.f};
        game::throw_case(*body, t.force, spin);
        float fastest = 0.f, spinning = 0.f;
        for (int i = 0; i < 240; ++i) {
            step();
            fastest = std::max(fastest, glm::length(body->velocity()));
            spinning = std::max(spinning, glm::length(body->angular_velocity()));
        }
        const engine::vec3 at = c->transform().position();
        EXPECT_LT(fastest, 10.f) << t.by << " seed " << seed;
        EXPECT_LT(spinning, 1000.f) << t.by << " seed " << seed << ": a bounce spins a small case fast, no more";
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(0.f)), 6.f) << t.by << " lands by the shooter";
        EXPECT_GT(at.y, -0.1f) << t.by << " rests on the ground";
        EXPECT_LT(glm::length(body->velocity()), 0.05f) << t.by << " at rest after four seconds";
        world.destroy(c);
        step();
    }
}

const Throw kThrows[] = {
    {"rifle", {2.f, 0.f, 0.f}, true},     // 2 along the ejector's right, and the spin
    {"kit_rifle", {0.f, 0.f, 60.f}, false},  // the kit's ShellOutForce along the ejector
    {"kit_default", {0.f, 0.f, 300.f}, false},
};

INSTANTIATE_TEST_SUITE_P(Weapons, SpentCase, ::testing::ValuesIn(kThrows),
                         [](const auto& info) { return std::string(info.param.by); });

}  // namespace
