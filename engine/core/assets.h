#pragma once
// Content on disk: scenes, templates and level layouts under the content folder.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/scene_data.h"

namespace engine {

// The content folder (content/ of the source tree unless set).
const std::filesystem::path& content_dir();
void set_content_dir(std::filesystem::path dir);

// Scene and template names stay inside the content folder: relative, made of
// letters, digits, '_', '-' and '.', with '/' between parts, and no part "." or "..".
bool is_content_name(std::string_view name);

// Parses scene and template files. Thread-safe: the template cache is shared
// between the game thread and the scene-loading worker.
class Assets {
public:
    static Assets& instance();

    // content/scenes/NAME.json; nullopt with `error` naming file, object and field.
    std::optional<SceneDesc> parse_scene(std::string_view name, std::string& error);
    std::optional<SceneDesc> parse_scene_text(std::string_view name, std::string_view text, std::string& error);
    // A template (content/templates/NAME.json or content/levels/NAME.json), cached.
    std::shared_ptr<const Template> get_template(std::string_view name, std::string& error);
    // A template from text, cached under `name` (tests build fixtures this way).
    std::shared_ptr<const Template> add_template_text(std::string_view name, std::string_view text, std::string& error);
    bool scene_exists(std::string_view name) const;
    void clear();
    // Low memory: drops templates read from files that nothing holds (they are
    // parsed again when asked for); templates added from text stay. Returns how many.
    int release_unused();

private:
    bool parse_object(const nlohmann::json& j, ObjectDesc& out, const std::string& file, const std::string& path,
                      std::string& error);
    std::shared_ptr<const Template> parse_template(const std::string& name, const std::string& file,
                                                   std::string_view text, std::string& error);
    std::recursive_mutex mutex_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
    std::set<std::string, std::less<>> parsing_;
    std::set<std::string, std::less<>> from_text_;
};

}  // namespace engine
