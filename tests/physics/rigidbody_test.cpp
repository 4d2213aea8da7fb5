#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "tests/physics/physics_fixture.h"

namespace phystest {
namespace {

// Has to equal the world's fixed step: expected values are worked out with this constant, but
// fixed() advances by the world's own.
constexpr float kStep = 0.02f;

class Bodies : public PhysicsWorld {
protected:
    // A unit box body floating free (no gravity) at `at`.
    Rigidbody* floating(const std::string& name, const vec3& at, float mass = 1.f) {
        GameObject* o = object(name, at);
        o->add_component<BoxCollider>();
        Rigidbody* rb = body(o, false, false);
        rb->mass = mass;
        // With angular drag a spin would fade, and the torque test expects exactly the speed it
        // put in after ten steps.
        rb->angular_drag = 0.f;
        return rb;
    }
};

TEST_F(Bodies, an_explosion_pushes_a_body_away_and_lifts_it) {
    struct Case {
        const char* what;
        vec3 at;
        float radius, lift;
        vec3 velocity;  // after one step of a 1000 force on mass 1
    };
    const float r2 = std::sqrt(0.5f);
    // The push is 1000 x (1 - distance / radius), then times 0.02 for one step on mass 1. Flat:
    // 1000 x 0.7 x 0.02 = 14. Other side: half the radius away, so 500 x 0.02 = 10, pointing away
    // from the blast along -Z. At 11 the body is past the radius and gets nothing. A radius of 0
    // turns the fall-off off, so even at 50 the full 1000 acts.
    const Case cases[] = {
        // 3 away in a radius of 10: 70%; the lift of 3 tilts the push to 45 degrees.
        {"lifted", {3.f, 0.f, 0.f}, 10.f, 3.f, vec3(r2, r2, 0.f) * (700.f * kStep)},
        {"flat", {3.f, 0.f, 0.f}, 10.f, 0.f, vec3(700.f * kStep, 0.f, 0.f)},
        {"other side", {0.f, 0.f, -5.f}, 10.f, 0.f, vec3(0.f, 0.f, -500.f * kStep)},
        {"beyond the radius", {11.f, 0.f, 0.f}, 10.f, 3.f, vec3(0.f)},
        {"no radius: no fall-off", {50.f, 0.f, 0.f}, 0.f, 0.f, vec3(1000.f * kStep, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* o = w.create_object(c.what);
        o->transform().set_position(c.at);
        o->add_component<BoxCollider>();
        Rigidbody* rb = o->add_component<Rigidbody>();
        rb->use_gravity = false;
        rb->add_explosion_force(1000.f, vec3(0.f), c.radius, c.lift);
        // The case has its own world, so it is stepped directly; fixed() would advance the
        // fixture's world and leave this body still.
        w.step(kStep);
        expect_near(rb->velocity(), c.velocity, 0.02f);
    }
}

TEST_F(Bodies, force_modes_change_velocity_as_named) {
    struct Case {
        ForceMode mode;
        float dv;  // of a push of 10 on mass 2 over one step
    };
    // For mass 2 and a step of 0.02 the changes are 0.1, 0.2, 5 and 10. Force and Impulse divide
    // by the mass; Force and Acceleration are spread over the step.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * kStep},
        {ForceMode::Acceleration, 10.f * kStep},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = floating("Crate", vec3(0.f), 2.f);
        // A speed across the push, which must survive: forces add to the velocity and do not
        // replace it.
        rb->set_velocity({0.f, 1.f, 0.f});
        rb->add_force({10.f, 0.f, 0.f}, c.mode);
        fixed();
        expect_near(rb->velocity(), {c.dv, 1.f, 0.f}, 1e-4f);
        world.destroy(&rb->game_object());
        // Lets the destroyed crate leave the world before the next one is put in the same place.
        frames(1);
    }
}

TEST_F(Bodies, a_torque_spins_a_body_unless_its_rotation_is_frozen) {
    Rigidbody* free = floating("Free", vec3(0.f));
    Rigidbody* frozen = floating("Frozen", {5.f, 0.f, 0.f});
    frozen->freeze_rotation = true;
    for (Rigidbody* rb : {free, frozen}) rb->add_torque({0.f, 1.f, 0.f}, ForceMode::VelocityChange);
    fixed(10);
    EXPECT_NEAR(free->angular_velocity().y, 1.f, 1e-4f);
    // Ten steps at 1 radian per second turn it 0.2 radians, about 11.5 degrees.
    EXPECT_GT(angle_between(free->transform().rotation(), identity_rotation()), 5.f);
    EXPECT_NEAR(frozen->angular_velocity().y, 0.f, 1e-6f);
    EXPECT_NEAR(angle_between(frozen->transform().rotation(), identity_rotation()), 0.f, 1e-3f);
}

// Drag set or changed in flight slows the body from the next step on, by the new figure.
TEST_F(Bodies, drag_changed_in_flight_takes_effect_at_the_next_step) {
    Rigidbody* rb = floating("Dragged", vec3(0.f));
    rb->set_velocity({4.f, 0.f, 0.f});
    fixed(10);
    EXPECT_NEAR(rb->velocity().x, 4.f, 1e-4f) << "no drag yet";
    rb->drag = 2.f;
    fixed(20);
    const float after_two = 4.f * std::pow(1.f / (1.f + 2.f * kStep), 20.f);
    EXPECT_NEAR(rb->velocity().x, after_two, 1e-3f);
    rb->drag = 5.f;
    fixed(20);
    EXPECT_NEAR(rb->velocity().x, after_two * std::pow(1.f / (1.f + 5.f * kStep), 20.f), 1e-3f);
}

TEST_F(Bodies, gravity_drag_and_kinematic_bodies) {
    physics::set_gravity({0.f, -10.f, 0.f});
    GameObject* faller = object("Faller", vec3(0.f));
    // This body has no collider and must still fall.
    Rigidbody* fall = body(faller);
    GameObject* floater = object("Floater", {5.f, 0.f, 0.f});
    Rigidbody* floats = body(floater, false, false);
    Rigidbody* dragged = floating("Dragged", {10.f, 0.f, 0.f});
    dragged->drag = 2.f;
    dragged->set_velocity({4.f, 0.f, 0.f});
    GameObject* platform = object("Platform", {15.f, 0.f, 0.f});
    platform->add_component<BoxCollider>();
    Rigidbody* kin = body(platform, true);

    fixed(50);  // one second
    EXPECT_NEAR(fall->velocity().y, -10.f, 1e-3f);
    // Velocity is updated before position in each step, so the fall is 10 x 0.02 x 0.02 x 1275 =
    // 5.1 and not the exact 5; the tolerance allows for it.
    EXPECT_NEAR(faller->transform().position().y, -5.f, 0.15f) << "written back to the transform";
    expect_near(floater->transform().position(), {5.f, 0.f, 0.f}, 1e-6f);
    expect_near(floats->velocity(), vec3(0.f), 1e-6f);
    // v /= 1 + drag x dt each step.
    EXPECT_NEAR(dragged->velocity().x, 4.f * std::pow(1.f / (1.f + 2.f * kStep), 50.f), 1e-3f);
    expect_near(platform->transform().position(), {15.f, 0.f, 0.f}, 1e-6f);  // kinematic: no gravity

    // A kinematic body ignores forces and follows its transform, with the velocity of that motion.
    kin->add_force({1000.f, 0.f, 0.f}, ForceMode::Impulse);
    fixed();
    expect_near(kin->velocity(), vec3(0.f), 1e-6f);
    for (int i = 0; i < 25; ++i) {
        // The platform is moved through its transform, 0.1 before each step, so the body reads a
        // speed of 0.1 / 0.02 = 5 and ends at 25 x 0.1 = 2.5.
        platform->transform().translate({0.f, 0.f, 0.1f}, true);
        fixed();
    }
    expect_near(kin->position(), {15.f, 0.f, 2.5f}, 1e-5f);
    EXPECT_NEAR(kin->velocity().z, 0.1f / kStep, 1e-3f);

    // The same body made dynamic falls (a ragdoll let go).
    kin->is_kinematic = false;
    fixed(25);
    // Once dynamic, the body writes the transform instead of reading it. It was made with gravity
    // on, which had no effect while it was kinematic.
    EXPECT_LT(platform->transform().position().y, -0.5f);
}

// A body already in use, put under an object made since, follows that new
// parent's moves at once (a body with no collider: nothing of it is made again).
TEST_F(Bodies, a_body_put_under_a_newer_object_follows_it) {
    GameObject* carried = object("Carried", {0.f, 0.f, 3.f});
    Rigidbody* rb = body(carried, true);
    expect_near(rb->position(), {0.f, 0.f, 3.f}, 1e-5f);
    GameObject* carrier = object("Carrier", vec3(0.f));
    carried->transform().set_parent(carrier);
    expect_near(rb->position(), {0.f, 0.f, 3.f}, 1e-5f);
    carrier->transform().set_position({0.f, 5.f, 0.f});
    expect_near(rb->position(), {0.f, 5.f, 3.f}, 1e-5f);
}

// Bodies come and go all through a fight (shots, debris): one made after others
// were destroyed is as new, whatever those were (kinematic, dragged, frozen, in
// the world, with parts and triggers).
TEST_F(Bodies, a_body_made_after_others_went_starts_as_new) {
    physics::set_gravity({0.f, -10.f, 0.f});
    // Made first, so the scene outlives the bodies that go.
    BoxCollider* floor = box("Floor", {20.f, -30.f, 0.f}, {4.f, 1.f, 4.f});
    log_on(&floor->game_object());
    for (int i = 0; i < 3; ++i) {
        GameObject* old = object("Old", {0.f, 0.f, 0.f});
        old->add_component<BoxCollider>();
        box("OldPart", {0.f, 1.f, 0.f}, vec3(1.f), old);
        box("OldTrigger", {0.f, -1.f, 0.f}, vec3(1.f), old)->is_trigger = true;
        Rigidbody* rb = body(old, i == 0);
        rb->drag = 50.f;
        rb->freeze_rotation = true;
        rb->set_velocity({0.f, 0.f, 9.f});
        fixed(3);
        world.destroy(old);
        fixed();
    }
    GameObject* fresh = object("Fresh", {20.f, 0.f, 0.f});
    fresh->add_component<SphereCollider>()->is_trigger = true;
    Rigidbody* rb = body(fresh);
    fixed(50);  // one second of free fall: no drag, no velocity of the old ones
    EXPECT_NEAR(rb->velocity().y, -10.f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.f, 1e-6f);
    EXPECT_NEAR(fresh->transform().position().y, -5.f, 0.15f);
    rb->add_torque({0.f, 10.f, 0.f}, ForceMode::Impulse);
    fixed();
    EXPECT_GT(std::abs(rb->angular_velocity().y), 1.f) << "rotation not frozen";
    fixed(100);
    EXPECT_EQ(floor->game_object().get_component<ContactLog>()->count("enter Fresh"), 1);
}

TEST_F(Bodies, a_kinematic_body_shoves_a_dynamic_one) {
    physics::set_gravity(vec3(0.f));
    BoxCollider* pusher = box("Pusher", {-2.f, 0.f, 0.f});
    body(&pusher->game_object(), true);
    Rigidbody* crate = floating("Crate", vec3(0.f));
    for (int i = 0; i < 50; ++i) {
        pusher->transform().translate({0.05f, 0.f, 0.f}, true);
        fixed();
    }
    // The pusher travels 50 x 0.05 = 2.5 and ends with its front face at x = 1, so a crate of half
    // width 0.5 must have been shoved to about 1.5.
    EXPECT_GT(crate->transform().position().x, 1.2f);
    EXPECT_GT(crate->velocity().x, 1.f);
}

TEST_F(Bodies, a_dynamic_body_moved_by_hand_is_teleported) {
    Rigidbody* rb = floating("Crate", vec3(0.f));
    rb->set_velocity({1.f, 0.f, 0.f});
    fixed(10);
    EXPECT_NEAR(rb->transform().position().x, 0.2f, 1e-4f);
    rb->transform().set_position({0.f, 10.f, 0.f});
    // The body reports the new place before any step, and the next step goes on from there: 0 + 1
    // x 0.02.
    expect_near(rb->position(), {0.f, 10.f, 0.f}, 1e-6f);
    fixed();
    expect_near(rb->transform().position(), {0.02f, 10.f, 0.f}, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f) << "a teleport keeps the velocity";
}

TEST_F(Bodies, sleeping_bodies_wake_when_pushed_or_when_their_ground_goes) {
    BoxCollider* ground = box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    GameObject* crate = object("Crate", {0.f, 0.5f, 0.f});
    crate->add_component<BoxCollider>();
    Rigidbody* rb = body(crate);
    fixed(5);
    rb->sleep();
    EXPECT_TRUE(rb->is_sleeping());
    fixed(20);
    EXPECT_TRUE(rb->is_sleeping());
    rb->add_force({0.f, 5.f, 0.f}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->is_sleeping());
    // Thrown up at 5, the crate is back after about a second. These two seconds let it land, so it
    // stands on the ground when put to sleep again.
    fixed(100);

    rb->sleep();
    ground->game_object().set_active(false);
    // A sleeping body is not simulated, so unless losing its support wakes it the crate would hang
    // in the air.
    EXPECT_FALSE(rb->is_sleeping()) << "its ground went away";
    fixed(50);
    EXPECT_LT(crate->transform().position().y, -2.f);
    rb->wake_up();
    EXPECT_FALSE(rb->is_sleeping());
}

// A body whose collider hangs to one side of its object: the mass lies in the
// collider, so the body lands flat and stays level, and its object keeps its place
// beside the collider. (With the mass at the object's origin, over nothing, the
// body would tip over onto that side.)
TEST_F(Bodies, the_centre_of_mass_is_the_middle_of_the_colliders) {
    box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    GameObject* stick = object("Stick", {0.f, 1.f, 0.f});
    // Covers x from 0.5 to 2.5, so no part of it is under or over the object's origin.
    box("Plank", {1.5f, 0.f, 0.f}, {2.f, 0.2f, 0.4f}, stick);
    Rigidbody* rb = body(stick);
    fixed(150);
    EXPECT_NEAR(glm::angle(stick->transform().rotation()), 0.f, 0.02f) << "it lies level";
    // The plank is 0.2 thick and comes to rest with its middle, and so the object, 0.1 above the
    // ground.
    expect_near(stick->transform().position(), {0.f, 0.1f, 0.f}, 0.06f);
    // The object's pose, not the centre's.
    expect_near(rb->position(), stick->transform().position(), 1e-4f);
    EXPECT_TRUE(rb->is_sleeping());

    // A push through the middle of the plank moves it without a spin.
    rb->add_force({0.f, 0.f, 3.f}, ForceMode::VelocityChange);
    fixed();
    EXPECT_NEAR(glm::length(rb->angular_velocity()), 0.f, 1e-3f);
    EXPECT_GT(rb->velocity().z, 2.f);
}

// Bodies nested under one another (the limbs of a figure) pass through each other;
// a body of another figure does not.
TEST_F(Bodies, nested_bodies_pass_each_other_and_other_bodies_collide) {
    physics::set_gravity(vec3(0.f));
    GameObject* torso = object("Torso", vec3(0.f));
    box("Chest", vec3(0.f), vec3(1.f), torso);
    body(torso, false, false);
    // Sleeve and Chest overlap by half a unit from the start, so if they did collide the arm would
    // be pushed out at once.
    GameObject* arm = object("Arm", {0.5f, 0.f, 0.f}, torso);
    BoxCollider* sleeve = box("Sleeve", vec3(0.f), vec3(1.f), arm);
    Rigidbody* arm_body = body(arm, false, false);
    GameObject* other = object("Other", {0.f, 0.f, 2.6f});
    box("Crate", vec3(0.f), vec3(1.f), other);
    body(other, false, false);
    // The log sits on the collider's object, not on the arm that carries the body, and contacts
    // must reach it there.
    ContactLog* log = log_on(&sleeve->game_object());
    fixed(10);
    EXPECT_EQ(log->count("collision Chest"), 0);
    expect_near(arm->transform().position(), {0.5f, 0.f, 0.f}, 1e-4f);  // not pushed out of the chest
    // The arm, moving on its own, still strikes a body that is not part of it.
    arm_body->set_velocity({0.f, 0.f, 3.f});
    fixed(40);
    // The gap is 2.1 - 0.5 = 1.6, crossed at speed 3 in about 27 of the 40 steps. The contact is
    // logged once on entering, not at each step.
    EXPECT_EQ(log->count("collision Crate"), 1);
    EXPECT_GT(other->transform().position().z, 2.8f) << "and shoves it";
}

// A thin body falling fast stops on a thin floor instead of passing through it
// between two steps, whatever its shape is made of.
TEST_F(Bodies, a_fast_body_does_not_pass_through_a_thin_floor) {
    box("Floor", {0.f, -0.05f, 0.f}, {20.f, 0.1f, 20.f});
    struct Case {
        const char* what;
        int parts;
    };
    const Case cases[] = {{"one part", 1}, {"three parts", 3}};
    for (const Case& c : cases) {
        GameObject* o = object(c.what, {0.f, 3.f, 0.f});
        // Parts sit 0.3 apart and are 0.3 wide, so three of them form one long plank on a single
        // body.
        for (int i = 0; i < c.parts; ++i) box("Part", {0.3f * static_cast<float>(i), 0.f, 0.f}, {0.3f, 0.1f, 0.3f}, o);
        Rigidbody* rb = body(o);
        // At 60 the body covers 1.2 per step, twelve times the floor's thickness, so testing just
        // the place where each step ends would miss the floor.
        rb->set_velocity({0.f, -60.f, 0.f});
        fixed(60);
        EXPECT_GT(o->transform().position().y, -0.1f) << c.what;
        world.destroy(o);
        frames(1);
    }
}

TEST_F(Bodies, field_changes_are_taken_in_at_the_next_step) {
    Rigidbody* rb = floating("Crate", vec3(0.f));
    rb->use_gravity = true;
    fixed(10);
    EXPECT_LT(rb->velocity().y, -1.f);
    rb->use_gravity = false;
    rb->set_velocity(vec3(0.f));
    rb->mass = 4.f;
    // The impulse has to use the mass set on the line before, with no step between: 4 / 4 = 1,
    // where the old mass of 1 would give 4.
    rb->add_force({4.f, 0.f, 0.f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f) << "mass 4 already";
    fixed(10);
    EXPECT_NEAR(rb->velocity().y, 0.f, 1e-6f);

    LogCapture log;
    rb->mass = 0.f;
    // The mass is checked when the step reads it. Zero is logged and replaced by 0.0001, since
    // forces are divided by mass.
    fixed();
    EXPECT_TRUE(log.contains("Rigidbody on 'Crate': mass must be above 0; using 0.0001"));
}

TEST_F(Bodies, velocity_set_before_the_body_is_in_use_is_kept) {
    GameObject* o = object("Shell", vec3(0.f));
    o->set_active(false);
    Rigidbody* rb = body(o, false, false);
    // The object is inactive, so the velocity is held until it is switched on, then carries the
    // body 3 x 1 s = 3.
    rb->set_velocity({0.f, 0.f, 3.f});
    EXPECT_EQ(rb->velocity(), vec3(0.f, 0.f, 3.f));
    o->set_active(true);
    fixed(50);
    EXPECT_NEAR(o->transform().position().z, 3.f, 1e-3f);
    o->set_active(false);
    EXPECT_EQ(rb->velocity(), vec3(0.f)) << "a body out of use forgets its motion";
}

TEST_F(Bodies, colliders_and_bodies_load_from_scene_data) {
    std::string err;
    auto desc = Assets::instance().parse_scene_text("physics_scene", R"({"objects": [
        {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane"}]},
        {"name": "Barrel", "position": [0, 3, 0], "layer": 8,
         "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.2, "direction": 1, "center": [0, 0.6, 0]},
                        {"type": "Rigidbody", "mass": 20, "drag": 0.5, "angular_drag": 1, "use_gravity": true,
                         "is_kinematic": false, "freeze_rotation": true}],
         "children": [{"name": "Fuse", "position": [0, 1.2, 0],
                       "components": [{"type": "SphereCollider", "radius": 0.2, "is_trigger": true}]}]},
        {"name": "Crate", "position": [3, 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0], "is_trigger": false}]}
    ]})", err);
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    GameObject* barrel = world.find("Barrel");
    auto* rb = barrel->get_component<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 20.f);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->angular_drag, 1.f);
    EXPECT_TRUE(rb->freeze_rotation);
    auto* cap = barrel->get_component<CapsuleCollider>();
    EXPECT_EQ(cap->center, vec3(0.f, 0.6f, 0.f));
    auto* fuse = world.find("Barrel/Fuse")->get_component<SphereCollider>();
    EXPECT_TRUE(fuse->is_trigger);
    // Fuse has no body of its own, so it belongs to the one on its parent.
    EXPECT_EQ(fuse->attached_rigidbody(), rb);

    frames(120);
    // The capsule's foot (centre 0.6 above the object, half height 0.6) rests on the plane.
    EXPECT_NEAR(barrel->transform().position().y, 0.f, 0.05f);
    // Triggers must be asked for here. The fuse's top is at 1.2 + 0.2 = 1.4, above the capsule's
    // top at 1.2, so the ray from above meets it first.
    auto fuse_hit = physics::raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, kAllLayers, true);
    ASSERT_TRUE(fuse_hit);
    EXPECT_EQ(fuse_hit->game_object->name(), "Fuse") << "a trigger part follows its body";
    EXPECT_NEAR(fuse_hit->point.y, 1.4f, 0.06f);
    auto crate_hit = physics::raycast({3.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f);
    ASSERT_TRUE(crate_hit);
    // Crate has a collider and no body, so it does not fall: its top stays at 0.5 + 0.5 = 1.
    EXPECT_NEAR(crate_hit->point.y, 1.f, 1e-3f);
}

}  // namespace
}  // namespace phystest
