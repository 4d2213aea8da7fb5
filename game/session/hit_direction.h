#pragma once
// Arcs round the crosshair showing the side a hit came from: ahead, to the right,
// behind or to the left of where the player looks. An enemy round that reaches
// the player sends "show_hit_direction" with a point on the way it came; that
// side's arc shows at full strength and fades over `show_seconds` of real time.
#include <array>

#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class hit_direction : public engine::Component {
public:
    enum Side { ahead = 0, right = 1, behind = 2, left = 3 };

    engine::Ref<engine::Image> front, right_arc, back, left_arc;
    float show_seconds = 1.2f;

    void start() override;
    void update() override;
    void show_hit_direction(engine::vec3 from);
    // The side of the player's view that `from` lies on, seen from `eye` looking along `forward`.
    static Side side_of(const engine::vec3& eye, const engine::vec3& forward, const engine::vec3& from);

private:
    engine::Image* arc(int side) const;
    std::array<float, 4> left_{};
};

}  // namespace game
