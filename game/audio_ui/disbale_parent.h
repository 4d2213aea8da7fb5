#pragma once
// Lifts its object out of its parent before the first frame, so it lives on
// as a top-level object (an effect that must outlast the panel it came with).
#include "engine/core/object.h"

namespace game {

class disbale_parent : public engine::Component {
public:
    void start() override;
};

}  // namespace game
