/*
 * Spawns one enemy round, announces it as an event and gives it its target. The caller owns the
 * running shot count, and that count decides between a scattered shot and an exact one.
 */
#include "game/enemies/fire/infantry_shot.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/fire/enemy_bullet_mover.h"

namespace game {

namespace {
// The count goes up before it is tested, so a soldier starting from 0 aims exactly on shots 5, 10,
// 15 and so on.
constexpr int kAimedEvery = 5;
}

enemy_bullet_mover* infantry_shot(const engine::TemplateRef& prefab, const engine::GameObject* muzzle,
                                  const engine::vec3& camera_position, int& bullet_count,
                                  const engine::vec3& aim_point) {
    if (!prefab || !muzzle) {
        engine::log("infantry shot: no bullet template or muzzle");
        return nullptr;
    }
    auto* copy = engine::world().instantiate(prefab, muzzle->transform().position(), engine::identity_rotation());
    auto* mover = copy ? copy->get_component<enemy_bullet_mover>() : nullptr;
    // Whole steps sideways, -2 to 1, since the integer range leaves out its upper bound; the
    // height in `b` varies continuously and leans downward.
    const float a = static_cast<float>(engine::random::range(-2, 2));
    const float b = engine::random::range(-1.5f, 0.5f);
    bullet_count += 1;
    // Which soldier fired, by the serial its spawn event carries.
    engine::world().emit_with("enemy_shot", [&]() -> nlohmann::json {
        return {{"shooter", muzzle->transform().root().serial()}};
    });
    // Tested after the count and the event, so a shot whose copy has no mover is still counted and
    // announced.
    if (!mover) return nullptr;
    mover->target = bullet_count % kAimedEvery == 0 ? aim_point : camera_position + engine::vec3(a, b, 0.f);
    return mover;
}

}  // namespace game
