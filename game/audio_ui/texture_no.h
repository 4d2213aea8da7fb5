#pragma once
// A remote for change_textures on another object.
#include "engine/core/object.h"

namespace game {

class texture_no : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj;

    void texture_is(int no);
};

}  // namespace game
