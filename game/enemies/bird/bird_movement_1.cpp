/*
 * Drives a bird through its states with a few flags: flying between way points, diving at the
 * camera, lunging and flying off. start() gathers the points and picks the first, and update()
 * runs the steps that the flags select. The start_shooting message begins the dive; the dive hands
 * its clip player to the effect controller, whose start_killing_player message begins the lunge.
 * Each state sets animation_number, which keep_clip() turns into a playing clip. A hit taken
 * before the kill sequence replaces all of this with a fall.
 */
#include "game/enemies/bird/bird_movement_1.h"

#include <glm/geometric.hpp>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/enemies/positions/point_draw.h"
#include "game/session/array_start_pos.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"

namespace game {

namespace {
constexpr int kCheckEveryFrames = 5;
constexpr float kBirdArrivalDistance = 3.3f;
constexpr float kEffectDistance = 2.f;
constexpr float kLungeDistance = 0.5f;
constexpr float kClipFade = 0.01f;
constexpr int kFlying = 1, kDiving = 2, kLunging = 3, kAfterKill = 4;
constexpr float kGravity = 9.81f;
constexpr float kFallSeconds = 3.f;  // a shot bird drops out of sight, then is removed

// Walks the hierarchy depth first and adds the container's own position before its children's, so
// the container is a way point too.
void collect(engine::GameObject& o, std::vector<engine::vec3>& out) {
    out.push_back(o.transform().position());
    for (auto* child : o.transform().children()) collect(*child, out);
}
}  // namespace

void bird_movement_1::start() {
    player = engine::find_with_tag(tags::Player);
    auto* level = tagged_component<array_start_pos>(tags::env);
    if (level) {
        speed = engine::random::range(level->speed_of_bird.x, level->speed_of_bird.y);
        chasing_speed = level->speed_of_chasing;
    } else {
        engine::log("Bird_Movement_1 ::: Not able to get env");
    }
    way_points.clear();
    if (auto* container = engine::find_with_tag(tags::bird_moving_container)) collect(*container, way_points);
    else engine::log("Birds Flying Container Could not found");
    choose_next_point();
}

void bird_movement_1::choose_next_point() {
    const int i = draw_next_point(static_cast<int>(way_points.size()), current_pt);
    // The flags stay as they were: a bird that has not flown yet hovers in place.
    if (i < 0) return;  // no other point to fly to: the draw would never end
    current_pt = i;
    current_target = way_points[static_cast<std::size_t>(i)];
    animation_number = kFlying;
    is_moving = true;
}

void bird_movement_1::update() {
    // Holds a falling bird as well, since this test comes before the shot_down branch.
    if (play::golden_bullet_active) return;
    const float dt = engine::time().delta_time;
    if (shot_down) {
        fall(dt);
        return;
    }
    if (is_moving) fly(dt);
    else if (attack_mode) dive(dt);
    keep_clip();
    // Comes after dive(), so the lunge's position wins if the strike message arrives while the
    // dive is still on.
    if (kill_the_player) lunge(dt);
}

void bird_movement_1::fly(float dt) {
    auto& t = transform();
    const engine::vec3 to = current_target - t.position();
    // A zero vector has no direction to look along, hence the guard. The bird turns by a fraction
    // of the remaining angle, 1.8% for a 0.02 s frame at damping 0.9, and moves along its own
    // forward axis, so it reaches points in curves.
    if (glm::dot(to, to) > 1e-12f) t.set_rotation(engine::slerp(t.rotation(), engine::look_rotation(to), dt * damping));
    t.set_position(t.position() + t.forward() * (speed * dt));
    frame_counter += 1;
    bool arrived;
    // Near enough counts as arrival, because a curved path rarely hits the point exactly. At speed
    // 4 and 60 frames a second the bird covers about 0.33 units between checks, well inside the
    // 3.3 radius. Once the player is killed neither branch reports arrival, so the bird keeps to
    // its last point.
    if (frame_counter >= kCheckEveryFrames && !player_killed) {
        frame_counter = 0;
        arrived = glm::distance(t.position(), current_target) < kBirdArrivalDistance;
    } else {
        arrived = t.position() == current_target && !player_killed;
    }
    if (arrived) choose_next_point();
}

void bird_movement_1::dive(float dt) {
    auto& t = transform();
    if (t.position() != final_target) t.look_at(final_target);
    t.set_position(engine::move_towards(t.position(), final_target, chasing_speed * dt));
    // The counter is shared with fly(), so the first check of a dive may come after fewer than
    // five frames.
    if (++frame_counter < kCheckEveryFrames) return;
    frame_counter = 0;
    const float d = glm::distance(t.position(), final_target);
    auto* effect = engine::find_with_tag(tags::enemy_effect_controller);
    const engine::Ref<engine::Component> clip_player(anim.get());
    if (d < kEffectDistance && !is_effect_called) {
        // Set even when no effect controller is found; from here on damage_is() ignores hits.
        is_effect_called = true;
        if (effect) effect->send_message(msg::start_the_effect, clip_player);
    }
    if (d < kLungeDistance) {
        attack_mode = false;
        if (effect) effect->send_message(msg::start_the_effect, clip_player);
    }
}

// Returns null for a number outside the list, so a list that is too short leaves that state
// without a clip instead of reading past the end: with four names, 3 is valid and 4 gives null.
// The pointer refers into animations and holds only while that list is unchanged.
const std::string* bird_movement_1::clip(int number) const {
    if (number < 0 || number >= static_cast<int>(animations.size())) return nullptr;
    return &animations[static_cast<std::size_t>(number)];
}

void bird_movement_1::keep_clip() {
    if (!anim) return;
    const std::string* name = clip(animation_number);
    if (!name || anim->is_playing(*name)) return;
    // The kill clip has played out: the bird flies off.
    if (animation_number == kAfterKill) choose_next_point();
    // Looked up again because choose_next_point() may just have switched the number to flying.
    if (const std::string* now = clip(animation_number)) anim->cross_fade(*now, kClipFade);
}

void bird_movement_1::lunge(float dt) {
    // Progress runs from 0 to 1 over kill_duration: with 0.5, a step of 0.1 s covers a fifth of
    // the way.
    killing_progress += dt / kill_duration;
    transform().set_position(engine::lerp(start_killing_pos, final_target, killing_progress));
    if (killing_progress < 1.f) return;
    player_killed = true;
    kill_the_player = false;
    animation_number = kAfterKill;
    if (anim) {
        anim->stop();
        if (const std::string* name = clip(kAfterKill)) anim->cross_fade(*name, kClipFade);
    }
    // Undoes the slow motion that the effect controller set.
    engine::world().set_time_scale(1.f);
    if (player) player->send_message(msg::kill_the_player);
}

void bird_movement_1::damage_is(float) {
    // Once the view is turned to it and frozen the sequence runs to its end.
    if (shot_down || is_effect_called || kill_the_player || player_killed) return;
    shot_down = true;
    is_moving = attack_mode = false;
    if (anim) anim->stop();
    engine::world().emit_with("bird_down", [&]() -> nlohmann::json { return {{"bird", game_object().path()}}; });
    // Removal waits while fall() runs; 3 s of falling from rest covers about 44 units.
    engine::destroy(&game_object(), kFallSeconds);
}

void bird_movement_1::fall(float dt) {
    fall_speed_ += kGravity * dt;
    auto& t = transform();
    t.set_position(t.position() + engine::vec3{0.f, -fall_speed_ * dt, 0.f});
}

void bird_movement_1::start_shooting() {
    // A repeated alert must not move final_target: the dive goes to where the camera was at the
    // first one.
    if (attack_mode || shot_down) return;
    is_moving = false;
    attack_mode = true;
    animation_number = kDiving;
    if (auto* cam = engine::Camera::main()) final_target = cam->transform().position();
}

void bird_movement_1::start_killing_player() {
    kill_the_player = true;
    start_killing_pos = transform().position();
    // With the old clip stopped, keep_clip() finds the lunging clip not playing and starts it.
    if (anim) anim->stop();
    animation_number = kLunging;
}

VARNOK_REGISTER(bird_movement_1) {
    reg.field("animations", &bird_movement_1::animations)
        .field("anim", &bird_movement_1::anim)
        .field("damping", &bird_movement_1::damping)
        .field("kill_duration", &bird_movement_1::kill_duration)
        .handler("start_shooting", &bird_movement_1::start_shooting)
        .handler("start_killing_player", &bird_movement_1::start_killing_player)
        .handler("damage_is", &bird_movement_1::damage_is);
}

}  // namespace game
