#pragma once
// One player setting of a few choices, kept in the profile under `key`: its
// button steps to the next choice (back to the first after the last) and its
// label shows the choice's word in the current language. The on/off settings
// (invert look, vibration, left-handed HUD, colour-blind-safe colours) have
// the words "NO" and "YES". What a setting governs reads the profile when it
// acts, so a change behind the pause panel holds as soon as play resumes.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class option_switch : public engine::Component {
public:
    std::string key;
    std::vector<std::string> words{"NO", "YES"};  // one per choice, in order
    int first_run = 0;                            // the choice of a fresh profile
    engine::Ref<engine::Text> text;

    void start() override;
    void on_enable() override { show(); }
    void next_choice();
    // The stored choice, within the words (the first-run choice when absent).
    int choice() const;

private:
    void show();
};

}  // namespace game
