#pragma once
// The golden bullet model's tint: gone at launch, back to half opacity in flight.
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class fade_in_out : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> render_to_fade;
    bool is_fade_out = false;
    engine::vec4 end_color{0.f};

    void update() override;
    void fade_out();
};

}  // namespace game
