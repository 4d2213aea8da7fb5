#pragma once
// On a text widget: its authored text is the key, and each time the widget is
// enabled it shows that key's translation in the selected language.
#include <string>

#include "engine/core/object.h"

namespace game {

class Langauge_Changer_UI_Text : public engine::Component {
public:
    std::string temp;  // the key: the widget's text as authored
    bool save_orignal_word = false;

    void on_enable() override;
    // A text written at run time: shows the key's translation, and keeps the key
    // for the next language change. (The loading caption's "SetTerm".)
    void SetTerm(std::string key);
};

}  // namespace game
