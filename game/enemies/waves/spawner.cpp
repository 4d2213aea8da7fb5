/*
 * Drops at most one copy of a template per interval at a random spot above the marker, as long as
 * the tag count is below its limit. The time of the last spawn is the state that paces it.
 */
#include "game/enemies/waves/spawner.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kDropHeight = 20.f;
}

void Spawner::start() {
    // The spawner is an invisible marker in the scene.
    if (auto* renderer = get_component<engine::Renderer>()) renderer->set_enabled(false);
}

void Spawner::update() {
    if (!ObjectSpawn) return;
    auto& w = engine::world();
    if (static_cast<float>(w.count_with_tag(tags::Enemy)) >= ObjectCount) return;
    // The stored time begins at 0, so with 20 seconds the first drop waits until game time 20.
    if (w.time().time < timeSpawnTemp + TimeSpawn) return;
    // The upper bound is exclusive: a radius of 5 gives whole offsets from -5 to 4.
    const int a = engine::random::range(-Radiun, Radiun);
    const int b = engine::random::range(-Radiun, Radiun);
    const engine::vec3 at = transform().position() + engine::vec3{static_cast<float>(a), kDropHeight, static_cast<float>(b)};
    auto* copy = w.instantiate(ObjectSpawn, at, engine::identity_rotation(), parent.get());
    if (copy) {
        // One factor for the three axes keeps the proportions; it is a whole number from 5 to 19.
        const float s = static_cast<float>(engine::random::range(5, 20));
        copy->transform().set_local_scale({s, s, s});
    }
    timeSpawnTemp = w.time().time;
}

VARNOK_REGISTER(Spawner) {
    reg.field("ObjectSpawn", &Spawner::ObjectSpawn)
        .field("parent", &Spawner::parent)
        .field("TimeSpawn", &Spawner::TimeSpawn)
        .field("ObjectCount", &Spawner::ObjectCount)
        .field("Radiun", &Spawner::Radiun);
}

}  // namespace game
