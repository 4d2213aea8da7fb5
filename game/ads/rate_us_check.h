#pragma once
// The rate button: "RATE US" opens the game's store page; once the player has
// declined to rate it reads "MORE GAMES" and opens the publisher's page.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class rate_us_check : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // the first text among the children
    engine::Ref<engine::Image> icon;
    std::string more_Games;  // sprite for the "MORE GAMES" form

    void start() override { Do_Rate_Us_Things(); }
    void on_enable() override { Do_Rate_Us_Things(); }

    void Do_Rate_Us_Things();
    void call_listner();
};

}  // namespace game
