/*
 * Loads one language's XML file into a key-to-text table and answers lookups from it. The first
 * manager to wake becomes the shared instance, survives scene loads and loads its table at once;
 * language_has_been_changed loads it again for the stored language number. Each lookup rereads
 * that number and checks it against the ID declared by the loaded file, so after a new selection
 * the old table gives no translations until the reload.
 */
#include "game/audio_ui/Language_Changer_Manager.h"

#include <pugixml.hpp>

#include <charconv>
#include <filesystem>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text_shaping.h"
#include "game/shared/local_number.h"

namespace game {

bool Language_Changer_Manager::objCreated = false;
engine::Ref<Language_Changer_Manager> Language_Changer_Manager::instance;

namespace {

bool read_language_file(const std::string& name, std::string& text, std::string& error) {
    // The name becomes part of a path, so an empty one, one containing ".." or one starting with
    // "/" is refused before anything is read.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        error = "'" + name + "' is not a language file name";
        return false;
    }
    std::string file = "languages/" + name + ".xml";
    if (engine::read_content(file, text) != engine::ContentRead::ok) {
        error = "cannot read " + engine::content_path(file);
        return false;
    }
    return true;
}

}  // namespace

bool parse_language_file(std::string_view xml, LanguageTable& out, std::string& error) {
    out = {};
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        error = std::string("not XML: ") + r.description() + " at byte " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Language") {
        error = "the root element is not Language";
        return false;
    }
    std::string_view id = root.attribute("ID").value();
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), out.id);
    // from_chars stops at the first character that is not part of the number, so "5x" yields 5
    // without an error; comparing the end pointer rejects it. An absent ID fails through the error
    // code.
    if (ec != std::errc() || end != id.data() + id.size()) {
        error = "the Language ID '" + std::string(id) + "' is not a number";
        return false;
    }
    out.lang = root.attribute("LANG").value();
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        // A repeated key keeps its first text; a child without a key is not a text.
        pugi::xml_attribute key = child.attribute("key");
        if (!key) continue;
        out.texts.emplace(key.value(), child.text().get());
    }
    return true;
}

Language_Changer_Manager* Language_Changer_Manager::Instance() { return instance.get(); }

void Language_Changer_Manager::awake() {
    if (objCreated && instance) {
        // The kept manager goes on serving; a second one would leave widgets
        // looking up a manager that is about to go.
        engine::destroy(&game_object());
        return;
    }
    instance = this;
    serve(this);
    objCreated = true;
    engine::world().dont_destroy_on_load(&game_object());
    language_has_been_changed();
}

void Language_Changer_Manager::on_destroy() {
    // The duplicate that awake destroys also ends here, and it must not unregister the manager
    // still in use.
    if (instance.get() != this) return;
    instance = {};
    serve(nullptr);
    objCreated = false;
}

void Language_Changer_Manager::language_has_been_changed() {
    Current_Language_Number = local::language();
    // Cleared before loading, so a number outside the list or a failed load leaves empty tables,
    // and GetText falls back, rather than serving the previous language.
    lang_dictionary.clear();
    key_text_dictionary.clear();
    if (Current_Language_Number < 0 || Current_Language_Number >= static_cast<int>(languageFiles.size())) return;
    const std::string& name = languageFiles[static_cast<std::size_t>(Current_Language_Number)];
    std::string xml, error;
    LanguageTable table;
    if (!read_language_file(name, xml, error) || !parse_language_file(xml, table, error)) {
        engine::log("language " + std::to_string(Current_Language_Number) + ": " + error);
        return;
    }
    // Stored under the file's own ID, not its position in languageFiles: a file at position 3 that
    // declares ID 4 loads, but table_is_current stays false while language 3 is selected.
    lang_dictionary[table.id] = table.lang;
    key_text_dictionary = std::move(table.texts);
}

bool Language_Changer_Manager::table_is_current() {
    Current_Language_Number = local::language();
    return lang_dictionary.count(Current_Language_Number) > 0;
}

bool Language_Changer_Manager::has_text(std::string_view key) {
    return table_is_current() && key_text_dictionary.find(key) != key_text_dictionary.end();
}

std::string Language_Changer_Manager::GetText(std::string_view key) {
    if (table_is_current()) {
        auto it = key_text_dictionary.find(key);
        if (it != key_text_dictionary.end()) {
            // A count inside a translation reads in the language's own digits, as the runtime numbers do.
            std::string text = local::digits(it->second, Current_Language_Number);
            // Shaping comes after the digit replacement, so it works on the characters that will
            // be displayed.
            return Current_Language_Number == right_to_left_language ? engine::shape_for_display(text) : text;
        }
    }
    return engine::is_debug_build() ? std::string("Undefined") : std::string(key);
}

VARNOK_REGISTER(Language_Changer_Manager) {
    reg.field("languageFiles", &Language_Changer_Manager::languageFiles)
        .handler("language_has_been_changed", &Language_Changer_Manager::language_has_been_changed);
}

}  // namespace game
