#pragma once
// Shows one of several textures on its object's renderer (on a model, the
// renderers of the nodes it placed): a random one from the start (unless
// not_random), or the one asked for by "change_tex". "" is the model's own look.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

class change_textures : public engine::Component {
public:
    bool not_random = false;
    std::vector<std::string> textures;  // files under content/textures/

    void start() override;
    void change_tex(int no);
};

}  // namespace game
