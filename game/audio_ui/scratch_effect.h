#pragma once
// A scratch mark on a panel: first drawn in (its child's fill rises), then
// stretched sideways to a random final width.
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game {

class scratch_effect : public engine::Component {
public:
    float time_of_scrath = 0.25f;
    float time_of_scaling = 1.5f;
    engine::Ref<engine::Image> child_image;
    engine::vec3 initial_scale{1.f};
    engine::Ref<engine::Image> my_image;
    float scrath_lerper = 0.f;
    float scaling_lerper = 0.f;
    engine::vec3 final_scale{1.f};

    void start() override;
    void update() override;
};

}  // namespace game
