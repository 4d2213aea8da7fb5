/*
 * Flips the stored subtitles setting between 0 and 1, then redraws the label by reading it back,
 * so the write must come before `show`. Without a language manager the label keeps the English
 * word.
 */
#include "game/audio_ui/subtitles_switch.h"

#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/audio_ui/voice_subtitles.h"
#include "game/shared/profile_keys.h"

namespace game {

void subtitles_switch::start() { show(); }

void subtitles_switch::toggle_subtitles() {
    profile::set(profile::subtitles, subtitles_enabled() ? 0 : 1);
    show();
}

void subtitles_switch::show() {
    const char* word = subtitles_enabled() ? "YES" : "NO";
    auto* m = Language_Changer_Manager::Instance();
    if (text) text->text = m ? m->GetText(word) : std::string(word);
}

VARNOK_REGISTER(subtitles_switch) {
    reg.field("text", &subtitles_switch::text).handler("toggle_subtitles", &subtitles_switch::toggle_subtitles);
}

}  // namespace game
