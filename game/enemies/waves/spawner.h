#pragma once
// A generic timed spawner: drops copies of a template around itself while fewer
// than ObjectCount objects carry the tag "Enemy".
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class Spawner : public engine::Component {
public:
    engine::TemplateRef ObjectSpawn;
    engine::Ref<engine::GameObject> parent;  // optional: copies hang under it
    float TimeSpawn = 20.f;                  // seconds between spawns
    float ObjectCount = 0.f;
    int Radiun = 0;  // scatter radius

    void start() override;
    void update() override;

private:
    double timeSpawnTemp = 0;  // game time of the last spawn
};

}  // namespace game
