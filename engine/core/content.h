#pragma once
// Content files (scenes, templates, levels, controllers, sounds, pictures,
// meshes, skies, languages, settings) read by their name under the content
// folder, through one swappable reader: plain files by default, SDL's file
// streams in the windowed shells (on Android they read the APK's assets).
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ContentRead { ok, missing, failed };

class ContentReader {
public:
    virtual ~ContentReader() = default;
    // The whole file at `path` (as content_path gives it) into `out`.
    virtual ContentRead read(const std::string& path, std::string& out) = 0;
    virtual bool exists(const std::string& path) = 0;
};

// Where content file `name` ("scenes/1.json") lives: content_dir()/name, or the
// name itself when it is absolute. Also the text for log lines.
std::string content_path(std::string_view name);
// Reads content file `name` through the installed reader. Safe from any thread.
ContentRead read_content(std::string_view name, std::string& out);
bool content_exists(std::string_view name);

// Installs `reader` (null: plain files again) and returns the previous one.
// Called by a shell before anything is read, never while a load runs.
std::unique_ptr<ContentReader> set_content_reader(std::unique_ptr<ContentReader> reader);
// The plain-file reader (std::ifstream).
std::unique_ptr<ContentReader> make_file_reader();

}  // namespace engine
