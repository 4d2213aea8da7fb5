/*
 * Steps a stored setting through its words and rewrites the label from the stored value after each
 * step.
 */
#include "game/audio_ui/option_switch.h"

#include <algorithm>

#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/shared/profile_keys.h"

namespace game {

// A stored value outside the words falls back to `first_run`, itself clamped: with two words, a
// stored 5 and a `first_run` of 3 give 1. No words give 0.
int option_switch::choice() const {
    const int n = static_cast<int>(words.size());
    const int c = profile::get(profile::IntKey{key}, first_run);
    return n > 0 && c >= 0 && c < n ? c : std::clamp(first_run, 0, std::max(0, n - 1));
}

void option_switch::start() { show(); }

void option_switch::next_choice() {
    // Without words the remainder below would divide by zero.
    if (key.empty() || words.empty()) return;
    profile::set(profile::IntKey{key}, (choice() + 1) % static_cast<int>(words.size()));
    show();
}

void option_switch::show() {
    if (words.empty() || !text) return;
    const std::string& word = words[static_cast<std::size_t>(choice())];
    auto* m = Language_Changer_Manager::Instance();
    // A word with no translation is shown as it stands.
    text->text = m && m->has_text(word) ? m->GetText(word) : word;
}

VARNOK_REGISTER(option_switch) {
    reg.field("key", &option_switch::key)
        .field("words", &option_switch::words)
        .field("first_run", &option_switch::first_run)
        .field("text", &option_switch::text)
        .handler("next_choice", &option_switch::next_choice);
}

}  // namespace game
