/*
 * Joins content names to the content folder and passes reads and existence checks to one reader
 * shared by the whole process. The first use creates a plain-file reader. A swap hands the old
 * reader back to the caller, who then owns it.
 */
#include "engine/core/content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/assets.h"

namespace engine {
namespace {

class FileReader final : public ContentReader {
public:
    ContentRead read(const std::string& path, std::string& out) override {
        std::error_code ec;
        // With an error code passed, a failed lookup does not throw; it counts as missing, as a
        // folder does.
        if (!std::filesystem::is_regular_file(path, ec)) return ContentRead::missing;
        std::ifstream f(path, std::ios::binary);
        if (!f) return ContentRead::failed;
        std::ostringstream ss;
        ss << f.rdbuf();
        // An empty file sets a fail flag on ss, not on f, so it still reads as ok with empty text.
        if (f.bad()) return ContentRead::failed;
        // Assigned last, so missing and failed leave out untouched.
        out = std::move(ss).str();
        return ContentRead::ok;
    }
    bool exists(const std::string& path) override {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    }
};

std::unique_ptr<ContentReader>& installed() {
    static std::unique_ptr<ContentReader> reader = make_file_reader();
    return reader;
}

}  // namespace

std::string content_path(std::string_view name) { return (content_dir() / std::filesystem::path(name)).string(); }

ContentRead read_content(std::string_view name, std::string& out) { return installed()->read(content_path(name), out); }

bool content_exists(std::string_view name) { return installed()->exists(content_path(name)); }

std::unique_ptr<ContentReader> set_content_reader(std::unique_ptr<ContentReader> reader) {
    auto previous = std::move(installed());
    // The slot is null until this line, so no read may run during a swap.
    installed() = reader ? std::move(reader) : make_file_reader();
    return previous;
}

std::unique_ptr<ContentReader> make_file_reader() { return std::make_unique<FileReader>(); }

}  // namespace engine
