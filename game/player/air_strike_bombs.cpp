/*
 * Assigns the wing bombs to groups of enemies once, then releases them as the jet flies. It waits
 * for call_destruction from air_strike_movement on the same object and takes the track from that
 * component's start_pos and final_pos. choose_marks fills marks_, and update removes a mark when
 * it is bombed or cannot be reached, or all of them when the bombs run out.
 */
#include "game/player/air_strike_bombs.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/player/air_strike_movement.h"

namespace game {

namespace {

engine::vec3 flat(engine::vec3 v) {
    v.y = 0.f;
    return v;
}

// One group: at is the running mean of its members' positions, enemies their number.
struct Mark {
    engine::vec3 at;
    int enemies = 1;
};

}  // namespace

void air_strike_bombs::choose_marks(const engine::vec3& player, const engine::vec3& track) {
    // The bombs cannot reach what flies above the wings; enemies already at the post
    // would take the player with them.
    const float wing_height = bomb_points.empty() || !bomb_points.front() ? transform().position().y
                                                                          : bomb_points.front()->transform().position().y;
    std::vector<Mark> marks;
    for (const char* tag : {"enemy_soldier", "Enemy"}) {
        engine::world().for_each_with_tag(tag, [&](engine::GameObject* o) {
            const engine::vec3 at = o->transform().position();
            if (at.y >= wing_height || glm::length(flat(at - player)) < post_clearance) return;
            for (auto& m : marks) {
                // An enemy joins the first group in range, not the nearest, and moves its mean.
                // With spacing 8, enemies at x 0 and 6 give a mean of 3; a third at 9 is 6 away
                // and shifts it to 5.
                if (glm::length(flat(at - m.at)) < spacing) {
                    m.at += (at - m.at) / static_cast<float>(++m.enemies);
                    return;
                }
            }
            marks.push_back({at});
        });
    }
    // More marks than bombs: the groups with the most enemies first.
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.enemies > b.enemies; });
    if (marks.size() > bomb_points.size()) marks.resize(bomb_points.size());
    for (auto& m : marks) marks_.push_back(m.at);
    // Sorted along the track so that the marks the jet passes first take the first bombs.
    std::stable_sort(marks_.begin(), marks_.end(),
                     [&](const engine::vec3& a, const engine::vec3& b) { return glm::dot(a, track) < glm::dot(b, track); });
    if (marks_.empty()) engine::log("air strike: no enemy on the ground to bomb");
}

void air_strike_bombs::update() {
    auto* run = get_component<air_strike_movement>();
    if (!run || !run->call_destruction || !bomb) return;
    engine::vec3 track = flat(run->final_pos - run->start_pos);
    // A zero-length track has no direction and cannot be normalised.
    if (glm::length(track) <= 0.f) return;
    track = glm::normalize(track);
    // Marks are chosen once, so enemies that move afterwards are not followed.
    if (!aimed_) {
        aimed_ = true;
        if (run->player_trans) choose_marks(run->player_trans->transform().position(), track);
    }
    const float g = -engine::physics::gravity().y;
    if (g <= 0.f) return;
    // Once the run has ended, marks still waiting are bombed without the abeam test.
    const bool arrived = transform().position() == run->final_pos;
    for (auto mark = marks_.begin(); mark != marks_.end();) {
        while (next_point_ < bomb_points.size() && !bomb_points[next_point_]) ++next_point_;
        if (next_point_ >= bomb_points.size()) {
            marks_.clear();
            return;
        }
        engine::GameObject& point = *bomb_points[next_point_];
        const engine::vec3 from = point.transform().position();
        const float drop = from.y - mark->y;
        // A mark level with or above the bomb has no fall time; it is discarded without using up a
        // bomb.
        if (drop <= 0.f) {
            mark = marks_.erase(mark);
            continue;
        }
        // Let go as the jet passes abeam of its mark, the bomb falls from rest in
        // height and drifts across to the mark while it falls.
        const engine::vec3 way = flat(*mark - from);
        if (!arrived && glm::dot(way, track) > 0.f) {
            ++mark;
            continue;
        }
        // Follows from drop = g * fall * fall / 2: a drop of 20 with g 10 takes 2 s, so a mark 12
        // away needs a sideways speed of 6.
        const float fall = std::sqrt(2.f * drop / g);
        auto* copy = engine::world().instantiate(bomb, from, transform().rotation());
        if (auto* body = copy ? copy->get_component_in_children<engine::Rigidbody>() : nullptr) body->set_velocity(way / fall);
        point.set_active(false);
        ++next_point_;
        mark = marks_.erase(mark);
    }
}

VARNOK_REGISTER(air_strike_bombs) {
    reg.field("bomb", &air_strike_bombs::bomb)
        .field("bomb_points", &air_strike_bombs::bomb_points)
        .field("spacing", &air_strike_bombs::spacing)
        .field("post_clearance", &air_strike_bombs::post_clearance);
}

}  // namespace game
