#pragma once
// A bomb: bursts when it meets a blocker (and, when set, the terrain); its holder
// goes 10 s after it appears.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {
struct Collision;
}

namespace game {

class explode_onGround : public engine::Component {
public:
    engine::TemplateRef air_strike_explosion;
    // The levels' terrain is no blocker (a rocket there goes off nowhere), so a bomb
    // meant to burst on open ground says so here.
    bool bursts_on_terrain = false;
    bool burst = false;

    void start() override;
    void on_collision_enter(const engine::Collision& c) override;
};

}  // namespace game
