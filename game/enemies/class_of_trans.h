#pragma once
// A named set of scene points (spawn and destination points), found by tag.
#include <vector>

#include "engine/core/object.h"

namespace game {

class class_of_trans : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> trasn;

    int count() const { return static_cast<int>(trasn.size()); }
};

}  // namespace game
