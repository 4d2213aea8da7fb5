#pragma once
// On a text widget whose authored text is a number no code rewrites (a level
// cell, a price on a card, a reward): each time the widget is enabled it shows
// that number as the selected language writes it, as the localised captions
// beside it show their words.
#include <string>

#include "engine/core/object.h"

namespace game {

class local_number_text : public engine::Component {
public:
    std::string authored;  // the text as authored, taken the first time
    bool taken = false;

    void on_enable() override;
};

}  // namespace game
