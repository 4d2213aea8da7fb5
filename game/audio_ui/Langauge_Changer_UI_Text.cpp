/*
 * Keeps a widget's lookup key apart from the text it displays, so a language change translates the
 * key again and not an earlier translation. The refresh message reruns on_enable for this.
 */
#include "game/audio_ui/Langauge_Changer_UI_Text.h"

#include "engine/ui/text.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/shared/names.h"

namespace game {

void Langauge_Changer_UI_Text::on_enable() {
    auto* widget = get_component<engine::Text>();
    if (!widget) return;
    if (!save_orignal_word) {
        temp = widget->text;
        save_orignal_word = true;
    }
    if (auto* manager = Language_Changer_Manager::Instance()) widget->text = manager->GetText(temp);
}

void Langauge_Changer_UI_Text::SetTerm(std::string key) {
    temp = std::move(key);
    // Set even when there is no widget, so a later on_enable uses this key instead of capturing
    // the displayed text.
    save_orignal_word = true;
    auto* widget = get_component<engine::Text>();
    if (!widget) return;
    auto* manager = Language_Changer_Manager::Instance();
    widget->text = manager ? manager->GetText(temp) : temp;
}

VARNOK_REGISTER(Langauge_Changer_UI_Text) {
    reg.handler("SetTerm", &Langauge_Changer_UI_Text::SetTerm)
        .handler(msg::refresh_language.name(), &Langauge_Changer_UI_Text::on_enable);
}

}  // namespace game
