#include "game/audio_ui/local_number_text.h"

#include "engine/ui/text.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"

namespace game {

void local_number_text::on_enable() {
    auto* widget = get_component<engine::Text>();
    if (!widget) return;
    if (!taken) {
        authored = widget->text;
        taken = true;
    }
    const int language = local::language();
    int value = 0;
    // A whole number gets the language's grouping too; a worded one ("+100") its digits.
    widget->text = local::parse(authored, value) ? local::number(value, language) : local::digits(authored, language);
}

VARNOK_REGISTER(local_number_text) { reg.handler(msg::refresh_language.name(), &local_number_text::on_enable); }

}  // namespace game
