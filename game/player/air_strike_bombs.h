#pragma once
// The jet's bomb bay. Once the run has begun, the bombs on the wings are shared out
// over the enemies on the ground, one bomb to each group, and each is let go as the
// jet passes abeam of its mark, so the drops follow the run and fall on the groups.
#include <cstddef>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class air_strike_bombs : public engine::Component {
public:
    engine::TemplateRef bomb;                                 // a holder with the falling body under it
    std::vector<engine::Ref<engine::GameObject>> bomb_points;  // the bombs on the wings, hidden as they drop
    float spacing = 8.f;                                      // enemies closer than this share a bomb
    float post_clearance = 15.f;                              // enemies this near the player draw none

    // Marks not yet bombed.
    const std::vector<engine::vec3>& marks() const { return marks_; }

    void update() override;

private:
    void choose_marks(const engine::vec3& player, const engine::vec3& track);
    bool aimed_ = false;
    std::vector<engine::vec3> marks_;
    std::size_t next_point_ = 0;
};

}  // namespace game
