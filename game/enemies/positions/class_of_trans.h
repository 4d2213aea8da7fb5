#pragma once
// A named set of scene points (spawn and destination points), found by tag.
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace game {

class class_of_trans : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> trasn;

    int count() const { return static_cast<int>(trasn.size()); }
};

// The point set on the object tagged `tag`; null without that object or the set.
class_of_trans* point_set_tagged(std::string_view tag);

}  // namespace game
