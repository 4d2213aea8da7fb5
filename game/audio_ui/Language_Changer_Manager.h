#pragma once
// The run's one language manager: loads the selected language's file
// (content/languages/NAME.xml) into a key-to-text table that every localised
// widget reads when it is enabled. Language 5 reads right to left.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "game/shared/local_number.h"
#include "game/shared/translator.h"

namespace game {

// One language file's contents.
struct LanguageTable {
    int id = 0;
    std::string lang;
    std::map<std::string, std::string, std::less<>> texts;
};

// Parses a language file: root "Language" with "ID" and "LANG", one child
// element per text with a "key" attribute. False with `error` set when the
// document is not one.
bool parse_language_file(std::string_view xml, LanguageTable& out, std::string& error);

class Language_Changer_Manager : public engine::Component, public translator {
public:
    static constexpr int right_to_left_language = local::right_to_left_language;

    std::vector<std::string> languageFiles;  // file names by language number
    int Current_Language_Number = 0;
    std::map<int, std::string> lang_dictionary;
    std::map<std::string, std::string, std::less<>> key_text_dictionary;
    static bool objCreated;

    // The manager in use; null before one is created.
    static Language_Changer_Manager* Instance();

    void awake() override;
    void on_destroy() override;

    // The translation of `key` in the selected language; the key itself when
    // there is none ("Undefined" in debug builds).
    std::string GetText(std::string_view key) override;
    // Reloads the table for the language now stored in "language_selected".
    void language_has_been_changed();
    // The selected language has a text for `key`.
    bool has_text(std::string_view key);

private:
    bool table_is_current();
    static engine::Ref<Language_Changer_Manager> instance;
};

}  // namespace game
