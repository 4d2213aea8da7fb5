// Soldiers' health, hit reactions and deaths, for the rigged soldier and the
// clip soldier, driven by the messages other subsystems send them.
#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/enemies/damage/enemy_damage.h"
#include "game/enemies/damage/enemy_damage_manager.h"
#include "game/enemies/impact/Damage.h"
#include "game/enemies/infantry/enemy_controller.h"
#include "game/enemies/positions/enemy_properties.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "tests/support/game_test_support.h"

using game::enemy_controller;
using game::enemy_damage;

namespace {

// Player and camera are 40 units down the -z axis from the origin where most soldiers spawn. A
// soldier made with the identity rotation has to turn to face them, which the out-of-play test
// relies on.
constexpr const char* kCommon = R"({"objects": [
  {"name": "hud", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
  {"name": "voice", "tag": "interactive_sound"},
  {"name": "Player", "tag": "Player", "position": [0, 1, -40]},
  {"name": "MainCamera", "tag": "MainCamera", "position": [0, 2, -40], "components": [{"type": "Camera"}]}
]})";

// A rigged soldier: kinematic parts that fall at death, a bar, a controller.
constexpr const char* kRigged = R"({"name": "rigged", "tag": "enemy_soldier", "components": [
    {"type": "enemy_damage", "blood_prefab": "blood", "explosion_prefeb": "air_blast", "barrel_explosion": "barrel_blast",
     "health_dis_contrl": "Bar"}],
  "children": [
    {"name": "Model", "components": [{"type": "Animator", "controller": "dmg_test"},
       {"type": "Animation", "clips": [{"name": "idle", "length": 1, "loop": true}], "default_clip": "idle"}],
     "children": [
      {"name": "Torso", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Head", "tag": "head", "position": [0, 1.7, 0],
       "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody"}]}]},
    {"name": "Bar", "position": [0, 2.3, 0], "components": [{"type": "health_bar_controller", "fg_object": "Bar/Fg"}],
     "children": [{"name": "Fg"}]}]})";

// A clip soldier (or, with is_paratrooper, a paratrooper) with the eight clips it names.
std::string clip_soldier(bool paratrooper) {
    // The text is cut in two around is_paratrooper, the one value in which the two soldiers
    // differ. The animations list must name clips that the Animation above it holds, because the
    // tests compare current_animation with those names.
    return std::string(R"({"name": "clip", "tag": "enemy_soldier", "components": [
    {"type": "Animation", "play_automatically": false, "clips": [
      {"name": "c0"}, {"name": "c1"}, {"name": "c2"}, {"name": "c3"}, {"name": "die", "length": 1},
      {"name": "fire", "length": 0.5}, {"name": "blast_die", "length": 1}, {"name": "entry", "length": 0.5}]},
    {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
    {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false},
    {"type": "enemy_controller", "anim": ".", "animations": ["c0", "c1", "c2", "c3", "die", "fire", "blast_die", "entry"],
     "bullet_prefab": "enemy_bullet", "bullet_fire_pos": "Muzzle", "blood_prefab": "blood", "blood_ins_pos": "Muzzle",
     "air_strike_explosion": "air_blast", "health_dis_contrl": "Bar", "parachute_obj": "Chute", "is_paratrooper": )") +
           (paratrooper ? "true" : "false") + R"(}],
  "children": [{"name": "Muzzle", "position": [0, 1.4, 0.5]}, {"name": "Chute", "position": [0, 4, 0]},
               {"name": "Bar", "components": [{"type": "health_bar_controller", "fg_object": "Bar/Fg"}],
                "children": [{"name": "Fg"}]}]})";
}

class SoldierDamage : public game_test::GameWorld {
protected:
    // The controller and the effect templates are referred to by name inside the soldier
    // templates, so they are registered before a test can spawn anything. The level number is
    // static and is set again for each test, since a new fixture object is built every time.
    SoldierDamage() {
        std::string err;
        engine::add_animator_controller_text("dmg_test", R"({"parameters": [{"name": "scared_run", "type": "bool"}],
            "states": [{"name": "idle", "loop": true}]})", err);
        for (const char* t : {"blood", "air_blast", "barrel_blast"}) game_test::add_template(t, R"({"name": "fx"})");
        game_test::add_template("enemy_bullet", R"({"name": "enemy_bullet", "components": [{"type": "enemy_bullet_mover"}]})");
        game_test::add_template("rigged", kRigged);
        game_test::add_template("clip", clip_soldier(false));
        game_test::add_template("para", clip_soldier(true));
        game::GameManager::level_no = 3;
        load(kCommon);
    }
    // The step after instantiating gives the soldier one frame to start up before a test sends it
    // messages. Tests that count frames or heights begin from that point.
    engine::GameObject* spawn(const char* t, engine::vec3 at = {0, 0, 0}) {
        std::string err;
        engine::TemplateRef ref{t, engine::Assets::instance().get_template(t, err)};
        auto* o = world.instantiate(ref, at, engine::identity_rotation());
        step();
        return o;
    }
    std::vector<int> bar_values() { return log.int_values("change_health"); }
};

TEST_F(SoldierDamage, a_rigged_soldier_loses_the_truncated_amount_and_dies_on_the_hit_that_empties_it) {
    auto* s = spawn("rigged");
    auto* dmg = s->get_component<enemy_damage>();
    // While he lives the parts are held kinematic. The same loop after his death expects the
    // opposite, which is how the fall of the body is checked.
    for (auto* body : s->get_components_in_children<engine::Rigidbody>()) EXPECT_TRUE(body->is_kinematic);

    // The fraction is dropped, not rounded: 99.9 counts as 99 and leaves 1. Rounding to 100 would
    // already kill him here and make the next hit pointless.
    s->send_message("damage_is", 99.9f);
    EXPECT_EQ(dmg->health_value, 1);
    EXPECT_FALSE(dmg->is_dead);
    EXPECT_TRUE(s->compare_tag("enemy_soldier"));
    s->send_message("damage_is", 1.f);
    EXPECT_TRUE(dmg->is_dead);
    EXPECT_TRUE(s->compare_tag("dead_soldier"));
    EXPECT_EQ(game::GameManager::soldier_killed, 1);
    // The bar is sent the health that remains after each hit, not the amount taken.
    EXPECT_EQ(bar_values(), (std::vector<int>{1, 0}));
    EXPECT_EQ(log.spawns("blood").size(), 2u);
    EXPECT_EQ(log.messages("update_soldier_killed").size(), 1u);
    ASSERT_EQ(log.messages("play_you_spotted").size(), 1u);
    ASSERT_EQ(log.messages("play_enemy_die").size(), 1u);
    // With whole frame numbers, "less than the other plus one" means the same frame or an earlier
    // one, so the two sounds may start together but not in reverse order.
    EXPECT_LT(log.messages("play_you_spotted")[0].frame, log.messages("play_enemy_die")[0].frame + 1);
    for (auto* body : s->get_components_in_children<engine::Rigidbody>()) EXPECT_FALSE(body->is_kinematic);
    // Both animation components must let go of the parts. One that kept posing them would override
    // the physics that now moves the body.
    EXPECT_FALSE(s->get_component_in_children<engine::Animator>()->enabled());
    EXPECT_FALSE(s->get_component_in_children<engine::Animation>()->is_playing()) << "no clip holds the ragdoll up";
    auto* bar = world.find("rigged/Bar/Fg");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->transform().local_scale().x, 0.f);

    s->send_message("damage_is", 50.f);  // the dead take nothing
    EXPECT_EQ(dmg->health_value, 0);
    EXPECT_EQ(game::GameManager::soldier_killed, 1);

    // The two waits bracket the removal: 290 frames are about 4.8 s and he must still be there,
    // 310 frames are about 5.2 s and he must be gone.
    step(60 * 5 - 10);
    EXPECT_TRUE(game_test::find_any(world, "rigged"));
    step(20);
    EXPECT_FALSE(game_test::find_any(world, "rigged")) << "removed 5 s after death";
}

TEST_F(SoldierDamage, a_head_shot_bonus_kills_every_infantry_kind_at_once) {
    for (const char* kind : {"rigged", "clip", "para"}) {
        // The kill counter is static and would carry over from the previous kind, so it starts
        // from 0 for each.
        game::GameManager::soldier_killed = 0;
        auto* s = spawn(kind);
        // A bonus of 10000 on a base hit of 30 is far beyond the full health of 100. The
        // paratrooper takes it while still in the air, so landing is no condition for dying.
        s->send_message("damage_is", 10000.f + 30.f);
        EXPECT_TRUE(s->compare_tag("dead_soldier")) << kind;
        EXPECT_EQ(game::GameManager::soldier_killed, 1) << kind;
    }
}

TEST_F(SoldierDamage, blast_deaths_count_one_kill_but_spawn_every_effect) {
    struct Case {
        const char* kind;
        const char* message;
        const char* effect;
        // The number of effects expected after the message has been sent twice to the same
        // soldier.
        std::size_t effects;
    };
    const Case cases[] = {
        {"rigged", "die_with_air_strike", "air_blast", 2},
        {"rigged", "die_with_barrel_explosion", "barrel_blast", 2},
        {"clip", "die_with_air_strike", "air_blast", 1},  // the clip soldier's effect comes with its death only
    };
    for (const auto& c : cases) {
        game::GameManager::soldier_killed = 0;
        // Spawns are counted from the whole log, so effects left from the case before would be
        // added to this one.
        log.events.clear();
        auto* s = spawn(c.kind);
        s->send_message(c.message);
        s->send_message(c.message);
        EXPECT_EQ(game::GameManager::soldier_killed, 1) << c.kind << " " << c.message;
        EXPECT_EQ(log.spawns(c.effect).size(), c.effects) << c.kind << " " << c.message;
    }
}

TEST_F(SoldierDamage, a_clip_soldier_takes_a_neighbours_blast_only_within_fifteen_units) {
    struct Case {
        float distance;
        int health;
    };
    // The limit itself is inside the blast: at exactly 15 units the soldier loses everything, at
    // 15.5 nothing. The blast is at the origin and the soldier is placed along x, so his x is the
    // distance.
    for (const Case c : {Case{15.5f, 100}, Case{15.f, 0}, Case{3.f, 0}}) {
        auto* s = spawn("clip", {c.distance, 0, 0});
        s->send_message("explode", engine::vec3(0.f));
        auto* ec = s->get_component<enemy_controller>();
        EXPECT_EQ(ec->health_value, c.health) << c.distance;
        // The survivor has no death to check and stays in the world. This does no harm, since each
        // message goes straight to the soldier just spawned.
        if (c.health > 0) continue;
        EXPECT_TRUE(ec->is_dead);
        EXPECT_EQ(ec->current_animation, "blast_die");
        EXPECT_FLOAT_EQ(s->get_component<engine::Animation>()->speed("blast_die"), 0.8f);
        EXPECT_FALSE(s->get_component<engine::Rigidbody>()->is_kinematic);
        engine::destroy(s);
        step();
    }
}

TEST_F(SoldierDamage, a_plain_bullet_contact_takes_fifty_and_its_death_runs_once) {
    auto* s = spawn("clip");
    auto* ec = s->get_component<enemy_controller>();
    // The object carries the Bullet tag but no Damage component, unlike the rocket in the next
    // test, so the contact falls back to the fixed 50.
    auto* bullet = world.create_object("shot");
    bullet->set_tag("Bullet");
    bullet->transform().set_position({0, 0.9f, 0});
    auto* box = bullet->add_component<engine::SphereCollider>();
    box->is_trigger = true;
    box->radius = 0.1f;
    // The handler is called directly to get three contacts without depending on physics steps.
    // Health goes from 100 to 50, 0 and -50: the second contact kills, and the third still draws
    // blood but brings no second kill.
    for (int i = 0; i < 3; ++i) {
        ec->on_trigger_enter(*box);
    }
    EXPECT_EQ(ec->health_value, -50) << "the contact path subtracts even from the dead";
    EXPECT_EQ(game::GameManager::soldier_killed, 1);
    EXPECT_EQ(log.messages("Active").size(), 1u);
    EXPECT_EQ(log.spawns("blood").size(), 3u);
}

TEST_F(SoldierDamage, a_heavy_projectile_on_a_clip_soldier_blasts_the_other_clip_soldiers) {
    struct Case {
        int damage;
        int neighbour_health;  // a neighbour 10 units away
        int far_health;        // and one 16 units away
    };
    // The blast needs damage above 80, not equal to it. With 81 the soldier who was hit keeps 19
    // health and lives, yet the neighbour at 10 units dies; with 80 the neighbour is untouched.
    // The one at 16 units is outside the 15-unit reach in every case.
    for (const Case c : {Case{81, 0, 100}, Case{80, 100, 100}, Case{120, 0, 100}}) {
        auto* hit = spawn("clip", {0, 0, 0});
        auto* near = spawn("clip", {10, 0, 0});
        auto* far = spawn("clip", {16, 0, 0});
        auto* rocket = world.create_object("rocket");
        rocket->set_tag("Bullet");
        // Inside class Damage the name Damage means the class itself and hides the inherited
        // field, so the field has to be reached through a pointer to the base.
        static_cast<game::DamageBase*>(rocket->add_component<game::Damage>())->Damage = c.damage;
        auto* trigger = rocket->add_component<engine::SphereCollider>();
        trigger->is_trigger = true;
        hit->get_component<enemy_controller>()->on_trigger_enter(*trigger);
        EXPECT_EQ(hit->get_component<enemy_controller>()->health_value, 100 - c.damage) << c.damage;
        EXPECT_EQ(near->get_component<enemy_controller>()->health_value, c.neighbour_health) << c.damage;
        EXPECT_EQ(far->get_component<enemy_controller>()->health_value, c.far_health) << c.damage;
        // All four go before the next case. A survivor from this one would otherwise stand at the
        // same spot and be caught in the next blast.
        for (auto* o : {hit, near, far, rocket}) engine::destroy(o);
        step();
    }
}

TEST_F(SoldierDamage, a_paratrooper_killed_in_the_air_drops_with_its_parachute_hidden) {
    // The soldier is asked for at height 0 but is found at 50 after spawn()'s step, so a
    // paratrooper is lifted to his drop height as he starts.
    auto* s = spawn("para", {0, 0, 0});
    EXPECT_NEAR(s->transform().position().y, 50.f, 0.01f);
    step(30);
    const float still_high = s->transform().position().y;
    EXPECT_GT(still_high, 10.f);
    EXPECT_LT(still_high, 50.f) << "it descends";
    s->send_message("damage_is", 100.f);
    step(2);
    auto* body = s->get_component<engine::Rigidbody>();
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_TRUE(body->use_gravity);
    EXPECT_FALSE(world.find("clip/Chute")->active_self()) << "hidden";
    // Half a second of free fall from rest at 9.81 is about 1.2 units, just over the 1 unit
    // demanded, so a body that kept hanging would fail.
    step(30);
    EXPECT_LT(s->transform().position().y, still_high - 1.f) << "falls under gravity";
}

TEST_F(SoldierDamage, a_paratrooper_lands_then_fires_once_per_shooting_clip) {
    auto* s = spawn("para", {0, 0, 0});
    auto* ec = s->get_component<enemy_controller>();
    s->send_message("start_shooting");  // a paratrooper waits for its landing
    EXPECT_TRUE(ec->is_running);
    // is_running stays true for the whole descent and turns false on landing, so it serves as the
    // landing signal here.
    ASSERT_TRUE(step_until([&] { return !ec->is_running; }, 60 * 10));
    EXPECT_NEAR(s->transform().position().y, -0.3f, 0.21f);
    EXPECT_FALSE(world.find("clip/Chute")->active_self());
    EXPECT_EQ(ec->current_animation, "fire");
    // One second holds two rounds of the clip. Depending on where in a round the count begins and
    // ends, one to three shots are accepted.
    step(60);  // the shooting clip is 0.5 s long
    const auto shots = log.spawns("enemy_bullet").size();
    EXPECT_GE(shots, 1u);
    EXPECT_LE(shots, 3u);
    // The counter is compared with the bullets really spawned, so it must not advance for a shot
    // that produced none.
    EXPECT_EQ(ec->bullet_count, static_cast<int>(shots));
}

TEST_F(SoldierDamage, a_clip_soldier_out_of_play_neither_turns_nor_fires) {
    auto* s = spawn("clip");
    auto* ec = s->get_component<enemy_controller>();
    world.find("hud")->get_component<game::InGameGUI>()->Mode = game::PlayMode::paused;
    const auto heading = s->transform().rotation();
    s->send_message("start_shooting");
    // Two seconds would hold four rounds of the 0.5 s firing clip, so the zero count comes from
    // the pause and not from too short a wait.
    step(120);
    EXPECT_EQ(ec->bullet_count, 0);
    EXPECT_TRUE(log.spawns("enemy_bullet").empty());
    EXPECT_FLOAT_EQ(engine::angle_between(heading, s->transform().rotation()), 0.f);
    // No second start_shooting follows. The order given during the pause must still be in force
    // when play resumes.
    world.find("hud")->get_component<game::InGameGUI>()->Mode = game::PlayMode::playing;
    step(60);
    EXPECT_GT(ec->bullet_count, 0);
    EXPECT_GT(engine::angle_between(heading, s->transform().rotation()), 0.f) << "turns to the player";
}

TEST_F(SoldierDamage, the_health_bar_shrinks_toward_the_left_and_clamps) {
    auto* s = spawn("rigged");
    auto* bar = world.find("rigged/Bar");
    auto* fg = world.find("rigged/Bar/Fg");
    struct Case {
        int health;
        float f;
    };
    // The scale is health over 100, held between 0 and 1. At 40 it is 0.4 and the bar moves to
    // -1.5 * 0.6 = -0.9; when full it sits at 0, when empty at -1.5. Health of 150 or -20 gives
    // the same picture as 100 or 0.
    for (const Case c : {Case{40, 0.4f}, Case{100, 1.f}, Case{150, 1.f}, Case{-20, 0.f}}) {
        bar->send_message("change_health", c.health);
        EXPECT_FLOAT_EQ(fg->transform().local_scale().x, c.f) << c.health;
        EXPECT_FLOAT_EQ(fg->transform().local_position().x, -1.5f * (1.f - c.f)) << c.health;
    }
    (void)s;
}

TEST_F(SoldierDamage, a_destructible_target_goes_when_its_health_is_used_up) {
    auto* target = world.create_object("target");
    // No health is set, so the test rests on the component's default: 60 leaves the target
    // standing, and 40 more, 100 in all, removes it.
    auto* dm = target->add_component<game::enemy_damage_manager>();
    target->send_message("damage_is", 60.f);
    step();
    EXPECT_TRUE(world.find("target"));
    target->send_message("damage_is", 40.f);
    step();
    EXPECT_FALSE(world.find("target"));
    (void)dm;
}

TEST_F(SoldierDamage, spawn_ids_reach_the_clip_soldier_and_the_property_holder) {
    auto* s = spawn("clip");
    s->add_component<game::enemy_properties>();
    // One message must reach both components on the object, and each keeps its own copy of the
    // number.
    s->send_message("my_spawn_id", 4);
    EXPECT_EQ(s->get_component<enemy_controller>()->my_pos_id, 4);
    EXPECT_EQ(s->get_component<game::enemy_properties>()->id(), 4);
    EXPECT_TRUE(lines.contains("afjhasj"));
}


TEST_F(SoldierDamage, every_shipped_infantry_kinds_drawn_head_stays_on_its_head_collider_through_every_clip) {
    // The skinned model draws the soldier; the shot meets the collider tagged
    // "head". The head's vertices must ride with that collider in every pose, or
    // a shot at the head one sees would miss it.
    const char* const kinds[] = {"soldier", "soldier_cover", "soldier_heavy", "paratrooper", "tutorial_enemy"};
    // The fixture registers no templates under these names, so spawn() takes the shipped ones and
    // the test covers the real content.
    for (const char* kind : kinds) {
        auto* s = spawn(kind);
        auto* model = s->transform().find("Model");
        ASSERT_NE(model, nullptr) << kind;
        auto* anim = model->get_component<engine::Animation>();
        auto* body = model->transform().find("Body");
        ASSERT_NE(body, nullptr) << kind << ": no skinned body";
        auto* skinned = body->get_component<engine::SkinnedMeshRenderer>();
        ASSERT_NE(skinned, nullptr) << kind;
        ASSERT_NE(skinned->mesh_data(), nullptr) << kind;
        const engine::Mesh& mesh = *skinned->mesh_data();
        // A joint that is not found gives the distance to the end, which equals the size of the
        // list. The check on the next line therefore doubles as "the Head joint exists".
        const auto head_joint = std::find(mesh.joint_names.begin(), mesh.joint_names.end(), "Head") - mesh.joint_names.begin();
        ASSERT_LT(static_cast<std::size_t>(head_joint), mesh.joint_names.size()) << kind;
        // Only vertices bound almost wholly to the Head joint count. Those at the neck, shared
        // with other joints, would pull the centre away from the head as it bends.
        std::vector<std::size_t> head;
        for (std::size_t i = 0; i < mesh.skin.size(); ++i)
            if (mesh.skin[i].joints[0] == head_joint && mesh.skin[i].weights[0] > 0.99f) head.push_back(i);
        // A good number of vertices is required so that the mean below describes a head, and so
        // that it never divides by zero.
        ASSERT_GT(head.size(), 100u) << kind;
        engine::GameObject* face = nullptr;
        for (auto* c : s->get_components_in_children<engine::Collider>())
            if (c->game_object().compare_tag("head")) face = &c->game_object();
        ASSERT_NE(face, nullptr) << kind;
        std::vector<engine::mat4> palette;
        // The template names its clips; their poses come from the model file, and
        // they move the head (the death fall brings it near the ground).
        const engine::vec3 standing = face->transform().position();
        // Tracks the lowest height the head collider reaches in any clip, for the check after the
        // loop.
        float lowest = standing.y;
        for (const auto& clip : anim->clips) {
            EXPECT_FALSE(clip.keys.empty()) << kind << " " << clip.name << ": a clip without poses";
            // Stopping first makes every clip begin at its start instead of carrying on from the
            // pose before.
            anim->stop();
            ASSERT_TRUE(anim->play(clip.name));
            // Nine samples per clip: k = 0 is the pose right after play, then eight steps of an
            // eighth of the length lead to the end. The animation is stepped by hand, so the rest
            // of the world stands still meanwhile.
            for (int k = 0; k <= 8; ++k) {
                if (k > 0) anim->step(clip.length / 8.f);
                // The palette has to be read again after each step, since the vertices are placed
                // with the joints' current poses.
                skinned->bone_palette(palette);
                engine::vec3 centre{0.f};
                for (std::size_t i : head) centre += engine::skin_position(mesh, i, palette);
                centre /= static_cast<float>(head.size());
                EXPECT_LT(glm::distance(centre, face->transform().position()), 0.06f)
                    << kind << " " << clip.name << " at " << k << "/8";
                lowest = std::min(lowest, face->transform().position().y);
            }
        }
        // Without this a model whose clips move nothing would pass every distance check. At least
        // one clip must lower the head by more than 1 unit.
        EXPECT_LT(lowest, standing.y - 1.f) << kind << ": no clip took the head down";
    }
}

TEST_F(SoldierDamage, every_shipped_infantry_kind_shows_its_head_to_the_shot) {
    // The gun scores a head shot only when its ray meets the collider tagged
    // "head" first: nothing of the soldier's own body may wrap the head, and a
    // shot at the chest stays a body hit.
    constexpr int kShotMask = ~(1 << 8);
    // The head is recognised by its tag and the chest by its object name. Either stays null when
    // absent, which the caller checks.
    const auto parts = [](engine::GameObject* s) {
        std::pair<engine::Collider*, engine::Collider*> hc{nullptr, nullptr};
        for (auto* c : s->get_components_in_children<engine::Collider>()) {
            if (c->game_object().compare_tag("head")) hc.first = c;
            if (c->game_object().name() == "Chest") hc.second = c;
        }
        return hc;
    };
    // Shots at the head and at the chest from `eye(aimed point)`.
    const auto shoot_at = [&](engine::GameObject* s, const std::string& what, const auto& eye) {
        const auto [head, chest] = parts(s);
        // A failed ASSERT here leaves only this lambda, so the test goes on with the next
        // viewpoint.
        ASSERT_NE(head, nullptr) << what;
        ASSERT_NE(chest, nullptr) << what;
        for (auto* aimed : {head, chest}) {
            const engine::vec3 at = aimed->bounds().center();
            const engine::vec3 from = eye(at);
            // The ray runs 5 units past the aimed point, so a collider slightly behind that point
            // is still met. The mask has every bit set but bit 8 and leaves that layer out of the
            // shot.
            auto hit = engine::physics::raycast(from, at - from, glm::distance(at, from) + 5.f, kShotMask);
            ASSERT_TRUE(hit) << what;
            EXPECT_EQ(&hit->game_object->transform().root(), s) << what;
            // One comparison covers both aims: a shot at the head must meet the tagged collider,
            // and a shot at the chest must meet one without the tag.
            EXPECT_EQ(hit->game_object->compare_tag("head"), aimed == head)
                << what << (aimed == head ? ": the head" : ": the chest") << " meets " << hit->game_object->name();
        }
    };
    const char* const kinds[] = {"soldier", "soldier_cover", "soldier_heavy", "paratrooper", "tutorial_enemy"};
    for (const char* kind : kinds) {
        auto* s = spawn(kind);
        // Not every kind need have an enemy_controller, so the pointer is tested before
        // is_paratrooper is read.
        if (auto* ec = s->get_component<enemy_controller>(); ec && ec->is_paratrooper) {
            // Coming down, he faces the player's post.
            step(60);
            // The aimed point is ignored: both shots come from the camera, the one place from
            // which he is shot at while descending.
            shoot_at(s, std::string(kind) + " in the air", [&](const engine::vec3&) {
                return world.find("MainCamera")->transform().position();
            });
            ASSERT_TRUE(step_until([&] { return !ec->is_running; }, 60 * 10)) << "lands";
        }
        step(10);  // the entry or shooting clip poses the model
        // Standing, from every side: level with him, and from above as from a post.
        for (int heading = 0; heading < 360; heading += 45) {
            for (float pitch : {0.f, 25.f}) {
                // Heading and pitch become a vector of length 1. Heading 90 with pitch 0 gives (1,
                // 0, 0); pitch 25 puts the eye, 40 units off, about 17 above the aimed point and
                // 36 away along the ground.
                const float h = glm::radians(static_cast<float>(heading)), p = glm::radians(pitch);
                const engine::vec3 away{std::sin(h) * std::cos(p), std::sin(p), std::cos(h) * std::cos(p)};
                shoot_at(s, std::string(kind) + " from heading " + std::to_string(heading) + ", pitch " +
                                std::to_string(static_cast<int>(pitch)),
                         [&](const engine::vec3& at) { return at + 40.f * away; });
            }
        }
        // All kinds spawn at the origin, so one left standing would block the next kind's rays and
        // fail the check on the root object.
        engine::destroy(s);
        step();
    }
}

}  // namespace
