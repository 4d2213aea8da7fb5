// Language files are XML that translators edit: parsing must refuse what is
// not a language file, and every text it keeps must shape for display.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/text_shaping.h"
#include "game/audio_ui/Language_Changer_Manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    game::LanguageTable table;
    std::string error;
    if (game::parse_language_file(text, table, error))
        for (auto& [key, value] : table.texts) engine::shape_for_display(value);
    engine::shape_for_display(text);
    return 0;
}
