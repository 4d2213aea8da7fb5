#include "game/player/explode_onGround.h"

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/height_field_collider.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kHolderLife = 10.f;
}

void explode_onGround::start() {
    // Scheduled on the holder rather than waited for here, so it still goes when the
    // bomb itself has burst first.
    if (auto* holder = transform().parent()) engine::destroy(holder, kHolderLife);
}

void explode_onGround::on_collision_enter(const engine::Collision& c) {
    // Two blockers met in one step (a seam between covers) still make one burst.
    const bool terrain = bursts_on_terrain && dynamic_cast<engine::HeightFieldCollider*>(c.collider);
    if (burst || !(terrain || c.game_object->compare_tag(tags::blocker))) return;
    burst = true;
    if (air_strike_explosion)
        engine::world().instantiate(air_strike_explosion, transform().position(), engine::identity_rotation());
    engine::destroy(&game_object());
}

VARNOK_REGISTER(explode_onGround) {
    reg.field("air_strike_explosion", &explode_onGround::air_strike_explosion)
        .field("bursts_on_terrain", &explode_onGround::bursts_on_terrain);
}

}  // namespace game
