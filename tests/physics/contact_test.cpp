/*
 * Drives small scenes of colliders step by step and checks which contact callbacks arrive, on
 * which side, and in what order. The scenes come from the builders in Contacts and the fixture; a
 * ContactLog on an object records what that object is told as strings such as "enter Zone", and
 * the tests compare whole lists, so a missing, repeated or reordered call fails. Some tests use
 * the fixture's world, while those that loop over variants build a fresh World per pass so that
 * nothing carries over in the scene. Logs must be attached before stepping, since they only hold
 * what arrives afterwards.
 */
#include "tests/physics/physics_fixture.h"

namespace phystest {
namespace {

// Moves its object every frame, as projectile movers do.
struct Mover : Component {
    vec3 velocity{0.f};
    // Scaling by the frame's time keeps the speed independent of the step: at 6 units per second a
    // 1/60 s frame moves the object 0.1 units.
    void update() override { transform().translate(velocity * time().delta_time, true); }
};

// Switches the other collider off the moment a trigger contact begins.
struct SwitchOther : Component {
    // The switch happens while the contact is still being reported, so it can take effect before
    // the other side has had its own call.
    void on_trigger_enter(Collider& other) override { other.set_enabled(false); }
};

// Deactivates every object it names once a trigger contact begins.
struct Deactivate : Component {
    // Plain pointers that are not owned; the list may include the object this component sits on.
    std::vector<GameObject*> targets;
    void on_trigger_enter(Collider&) override {
        for (auto* t : targets) t->set_active(false);
    }
};

class Contacts : public PhysicsWorld {
protected:
    // A ball body (layer 9) 1 unit over a 10 x 10 ground box (layer 10), in `w`.
    static GameObject* ball_over_ground(World& w) {
        // The ground's centre is half its height below zero, so its top face lies at y = 0 and a
        // resting ball's height equals its radius.
        GameObject* ground = w.create_object("Ground");
        ground->set_layer(10);
        ground->transform().set_position({0.f, -0.5f, 0.f});
        ground->add_component<BoxCollider>()->size = {10.f, 1.f, 10.f};
        GameObject* ball = w.create_object("Ball");
        ball->set_layer(9);
        ball->transform().set_position({0.f, 1.f, 0.f});
        ball->add_component<SphereCollider>();
        ball->add_component<Rigidbody>();
        return ball;
    }
    // A 2 x 2 x 2 trigger at the origin.
    BoxCollider* zone() {
        BoxCollider* z = box("Zone", vec3(0.f), vec3(2.f));
        z->is_trigger = true;
        return z;
    }
    // A small sphere at z = -4 flying along +Z at 6 units per second, by its transform.
    GameObject* bullet(bool kinematic_body = true) {
        SphereCollider* s = sphere("Bullet", {0.f, 0.f, -4.f}, 0.25f);
        GameObject* o = &s->game_object();
        // Without a body the bullet is a bare collider moved by its transform; with one it is
        // kinematic, so the Mover still decides where it goes.
        if (kinematic_body) body(o, true);
        o->add_component<Mover>()->velocity = {0.f, 0.f, 6.f};
        return o;
    }
};

// The first three vary what carries the bullet through a trigger zone. The last swaps the roles:
// the box is solid and the bullet itself is the trigger.
enum class Projectile { Kinematic, Dynamic, NoBody, TriggerThroughWall };

struct ProjectileCase {
    const char* name;
    Projectile kind;
};

class ProjectileThroughTrigger : public Contacts, public ::testing::WithParamInterface<ProjectileCase> {};

TEST_P(ProjectileThroughTrigger, enters_once_and_leaves_once_on_both_sides) {
    const Projectile kind = GetParam().kind;
    BoxCollider* target = box("Zone", vec3(0.f), vec3(2.f));
    // Exactly one of the two colliders is a trigger in each case, which is why the same expected
    // entries serve all four kinds.
    target->is_trigger = kind != Projectile::TriggerThroughWall;
    SphereCollider* shot = sphere("Bullet", {0.f, 0.f, -4.f}, 0.25f);
    shot->is_trigger = kind == Projectile::TriggerThroughWall;
    GameObject* b = &shot->game_object();
    if (kind == Projectile::Dynamic) {
        // The dynamic body gets its velocity once and the simulation carries it on; the other
        // kinds are pushed by a Mover instead.
        body(b, false, false)->set_velocity({0.f, 0.f, 6.f});
    } else {
        if (kind != Projectile::NoBody) body(b, true);
        b->add_component<Mover>()->velocity = {0.f, 0.f, 6.f};
    }
    ContactLog* zone_log = log_on(&target->game_object());
    ContactLog* shot_log = log_on(b);

    float entered_at = 0.f, left_at = 0.f;
    for (int i = 0; i < 150; ++i) {
        // Stepping one frame at a time and comparing the log's size before and after ties each new
        // entry to the bullet's position in that same frame.
        std::size_t before = shot_log->entries.size();
        frames(1);
        if (shot_log->entries.size() > before && shot_log->entries.back() == "enter Zone")
            entered_at = b->transform().position().z;
        if (shot_log->entries.size() > before && shot_log->entries.back() == "exit Zone") left_at = b->transform().position().z;
    }
    // Comparing the full lists also proves that nothing is repeated while the bullet is inside.
    EXPECT_EQ(shot_log->entries, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    EXPECT_EQ(zone_log->entries, (std::vector<std::string>{"enter Bullet", "exit Bullet"}));
    EXPECT_GT(b->transform().position().z, 10.f) << "it flew on through";
    // Told within a step or two of touching (z = -1.25) and of parting (z = 1.25).
    EXPECT_NEAR(entered_at, -1.25f, 0.3f);
    EXPECT_NEAR(left_at, 1.25f, 0.3f);
}

// The case's name becomes the test's suffix, so it has to be unique and made of letters, digits
// and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Kinds, ProjectileThroughTrigger,
                         ::testing::Values(ProjectileCase{"kinematic", Projectile::Kinematic},
                                           ProjectileCase{"dynamic", Projectile::Dynamic},
                                           ProjectileCase{"no_body", Projectile::NoBody},
                                           ProjectileCase{"trigger_through_wall", Projectile::TriggerThroughWall}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, a_falling_body_meets_the_ground_once_and_both_are_told) {
    BoxCollider* ground = box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    SphereCollider* ball = sphere("Ball", {0.f, 3.f, 0.f}, 0.5f);
    Rigidbody* rb = body(&ball->game_object());
    ContactLog* ground_log = log_on(&ground->game_object());
    ContactLog* ball_log = log_on(&ball->game_object());

    frames(60);
    // These are ASSERTs because the code below indexes the first recorded collision, which must
    // exist.
    ASSERT_EQ(ball_log->entries, std::vector<std::string>{"collision Ground"});
    ASSERT_EQ(ground_log->entries, std::vector<std::string>{"collision Ball"});
    const Collision& on_ball = ball_log->collisions[0];
    EXPECT_EQ(on_ball.collider, ground);
    // The ground has a collider but no body, so the ball is given a null rigidbody.
    EXPECT_EQ(on_ball.rigidbody, nullptr);
    // The normal points toward the object being told: up for the ball, and down for the ground
    // further below.
    expect_near(on_ball.normal, {0.f, 1.f, 0.f}, 0.02f);
    EXPECT_NEAR(on_ball.point.y, 0.f, 0.1f);  // it sinks in a little within the step it lands
    // It fell 2.5 units: about 7 units per second at impact.
    EXPECT_NEAR(on_ball.relative_velocity.y, -7.f, 0.4f);
    // The ground sees the same impact mirrored: the relative velocity is the told side's minus the
    // other's, so -7 - 0 for the ball becomes 0 - (-7) = 7 here.
    const Collision& on_ground = ground_log->collisions[0];
    EXPECT_EQ(on_ground.collider, ball);
    EXPECT_EQ(on_ground.rigidbody, rb);
    expect_near(on_ground.normal, {0.f, -1.f, 0.f}, 0.02f);
    EXPECT_NEAR(on_ground.relative_velocity.y, 7.f, 0.4f);

    frames(120);  // resting: no new contact
    EXPECT_EQ(ball_log->entries.size(), 1u);
    EXPECT_EQ(ground_log->entries.size(), 1u);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.f, 0.05f);
}

TEST_F(Contacts, a_child_colliders_contacts_reach_its_body_object_too) {
    zone();
    GameObject* soldier = object("Soldier", {0.f, 0.f, -4.f});
    body(soldier, true);
    soldier->add_component<Mover>()->velocity = {0.f, 0.f, 6.f};
    // The collider sits on the child while the body and the Mover sit on the parent, so the child
    // is carried through the zone by its parent's motion.
    SphereCollider* hitbox = sphere("Hitbox", {0.f, 0.5f, 0.f}, 0.4f, soldier);
    ContactLog* soldier_log = log_on(soldier);
    soldier_log->set_enabled(false);  // disabled components are told as well
    ContactLog* hitbox_log = log_on(&hitbox->game_object());
    ContactLog* zone_log = log_on(world.find("Zone"));

    frames(150);
    const std::vector<std::string> both = {"enter Zone", "exit Zone"};
    EXPECT_EQ(soldier_log->entries, both);
    EXPECT_EQ(hitbox_log->entries, both);
    // The zone hears of the contact once, under the name of the collider's object and not of the
    // body's.
    EXPECT_EQ(zone_log->entries, (std::vector<std::string>{"enter Hitbox", "exit Hitbox"}));
}

TEST_F(Contacts, solids_without_a_dynamic_body_pass_through_each_other_unannounced) {
    BoxCollider* wall = box("Wall", vec3(0.f), vec3(2.f));
    ContactLog* wall_log = log_on(&wall->game_object());
    GameObject* kinematic = bullet(true);
    GameObject* bare = bullet(false);
    // The shift equals the two radii added, 0.25 + 0.25, so the bullets fly side by side instead
    // of inside one another. Neither is dynamic, so their touching must go unreported as well.
    bare->transform().set_position({0.5f, 0.f, -4.f});
    ContactLog* kinematic_log = log_on(kinematic);
    ContactLog* bare_log = log_on(bare);
    frames(150);
    EXPECT_TRUE(wall_log->entries.empty());
    EXPECT_TRUE(kinematic_log->entries.empty());
    EXPECT_TRUE(bare_log->entries.empty());
    // Empty logs alone would also fit a bullet that never moved, so its position shows that it
    // really crossed the wall.
    EXPECT_GT(kinematic->transform().position().z, 10.f);
}

TEST_F(Contacts, layers_set_to_ignore_each_other_pass_through_without_a_word) {
    // The rule is set explicitly in both passes because the call takes no world; a new World alone
    // is not relied on to reset it.
    for (bool ignore : {false, true}) {
        World w;
        physics::ignore_layer_collision(9, 10, ignore);
        GameObject* ball = ball_over_ground(w);
        ContactLog* log = ball->add_component<ContactLog>();
        for (int i = 0; i < 90; ++i) w.step(1.f / 60);
        // Asked with the layers swapped, (10, 9) after setting (9, 10), to show that the rule
        // holds for the pair in either order.
        EXPECT_EQ(physics::get_ignore_layer_collision(10, 9), ignore);
        if (ignore) {
            EXPECT_TRUE(log->entries.empty());
            // Ninety steps are 1.5 seconds, in which free fall covers about 11 units, so -3 leaves
            // a wide margin.
            EXPECT_LT(ball->transform().position().y, -3.f);
        } else {
            EXPECT_EQ(log->entries, std::vector<std::string>{"collision Ground"});
            EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
        }
    }
}

// A layer changed while two colliders touch takes effect at the next step, for
// the ground (a static collider) as for the ball (a body): the ball falls through
// once either is moved to a layer the other ignores.
TEST_F(Contacts, a_layer_changed_while_touching_ends_the_contact_at_the_next_step) {
    for (bool move_ground : {true, false}) {
        World w;
        // Layer 11 ignores both 9 and 10, so moving either object there separates the pair,
        // whichever one this pass picks.
        physics::ignore_layer_collision(9, 11, true);
        physics::ignore_layer_collision(10, 11, true);
        GameObject* ball = ball_over_ground(w);
        GameObject* ground = w.find("Ground");
        auto* rb = ball->get_component<Rigidbody>();
        for (int i = 0; i < 40; ++i) w.step(1.f / 60);
        ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "resting on the ground first";
        (move_ground ? ground : ball)->set_layer(11);
        // The ball may have fallen asleep while resting, and a sleeping body is not moved by
        // gravity even when its support no longer counts.
        rb->wake_up();
        for (int i = 0; i < 40; ++i) w.step(1.f / 60);
        // Forty steps are two thirds of a second, a fall of about 2.2 units, which takes the ball
        // from 0.5 to roughly -1.7.
        EXPECT_LT(ball->transform().position().y, -1.f) << (move_ground ? "ground" : "ball") << " moved to layer 11";
    }
}

TEST_F(Contacts, a_collider_removed_inside_a_trigger_is_never_told_it_left_nor_hit_again) {
    enum class Removal { Destroy, Deactivate, Disable };
    for (Removal how : {Removal::Destroy, Removal::Deactivate, Removal::Disable}) {
        World w;
        GameObject* z = w.create_object("Zone");
        auto* zb = z->add_component<BoxCollider>();
        zb->size = vec3(2.f);
        zb->is_trigger = true;
        ContactLog* zone_log = z->add_component<ContactLog>();
        GameObject* b = w.create_object("Bullet");
        b->transform().set_position({0.f, 0.f, -4.f});
        b->add_component<SphereCollider>()->radius = 0.25f;
        b->add_component<Rigidbody>()->is_kinematic = true;
        b->add_component<Mover>()->velocity = {0.f, 0.f, 6.f};
        ContactLog* bullet_log = b->add_component<ContactLog>();

        // Stops on the step that reports the entry, so the zone is removed while the bullet is
        // still inside. Touching needs 2.75 units at 0.1 a step, about 28 steps, and 60 is only
        // the upper bound.
        for (int i = 0; i < 60 && bullet_log->entries.empty(); ++i) w.step(1.f / 60);
        ASSERT_EQ(bullet_log->entries, std::vector<std::string>{"enter Zone"});
        switch (how) {
            case Removal::Destroy: w.destroy(z); break;
            case Removal::Deactivate: z->set_active(false); break;
            case Removal::Disable: zb->set_enabled(false); break;
        }
        // This is 12 more units of flight, well past z = 1.25, where an exit would have been
        // reported had the zone remained.
        for (int i = 0; i < 120; ++i) w.step(1.f / 60);
        EXPECT_EQ(bullet_log->entries, std::vector<std::string>{"enter Zone"});
        // Destroying the zone takes its log component with it, so the pointer may only be read in
        // the other two cases.
        if (how != Removal::Destroy) {
            EXPECT_EQ(zone_log->entries, std::vector<std::string>{"enter Bullet"});
        }
        // The ray ends at z = 7 and the bullet is by now near 10.8, so only the removed zone could
        // answer these queries.
        EXPECT_FALSE(physics::raycast({0.f, 0.f, -3.f}, {0.f, 0.f, 1.f}, 10.f, kAllLayers, true));
        EXPECT_TRUE(physics::overlap_sphere(vec3(0.f), 0.5f).empty());
    }
}

TEST_F(Contacts, a_collider_switched_off_by_a_callback_is_told_nothing_more) {
    BoxCollider* z = zone();
    ContactLog* zone_log = log_on(&z->game_object());
    z->game_object().add_component<SwitchOther>();
    GameObject* b = bullet();
    ContactLog* bullet_log = log_on(b);

    frames(150);
    // The zone (made first) is told first; the bullet's collider is off before its turn.
    EXPECT_EQ(zone_log->entries, std::vector<std::string>{"enter Bullet"});
    EXPECT_TRUE(bullet_log->entries.empty());
    // Shows that the empty log comes from the callback having switched the collider off, not from
    // a bullet that missed.
    EXPECT_FALSE(b->get_component<SphereCollider>()->enabled());
}

TEST_F(Contacts, the_last_colliders_may_go_inside_a_callback) {
    BoxCollider* z = zone();
    GameObject* b = bullet();
    // The zone's own object is in the list, so the component deactivates itself along with the
    // bullet in the middle of the call.
    z->game_object().add_component<Deactivate>()->targets = {&z->game_object(), b};
    ContactLog* bullet_log = log_on(b);
    frames(90);
    EXPECT_TRUE(bullet_log->entries.empty());
    // With no active collider left, the world no longer has a physics system, even though both
    // objects still exist.
    EXPECT_EQ(PhysicsSystem::find(world), nullptr);

    // Physics comes back with the next collider.
    BoxCollider* again = box("Again", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    SphereCollider* ball = sphere("Ball", {0.f, 2.f, 0.f});
    body(&ball->game_object());
    ContactLog* log = log_on(&again->game_object());
    frames(90);
    EXPECT_EQ(log->entries, std::vector<std::string>{"collision Ball"});
}

TEST_F(Contacts, objects_made_overlapping_are_told_at_the_first_step) {
    zone();
    sphere("Inside", vec3(0.f), 0.25f);
    // Kinematic, so gravity cannot pull the sphere out of the zone during the later steps.
    body(world.find("Inside"), true);
    ContactLog* log = log_on(world.find("Inside"));
    fixed();
    EXPECT_EQ(log->entries, std::vector<std::string>{"enter Zone"});
    // Staying inside must not be announced again, so the count remains at one.
    fixed(20);
    EXPECT_EQ(log->entries.size(), 1u);
}

}  // namespace
}  // namespace phystest
