#pragma once
// Shows one of several textures on its object's renderer: a random one from
// the start (unless not_random), or the one asked for by "change_tex".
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
