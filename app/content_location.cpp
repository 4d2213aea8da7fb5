#include <SDL.h>

#include <system_error>

#include "app/shell.h"

namespace app {

std::optional<std::filesystem::path> find_content_dir(const std::string& flag, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!flag.empty()) {
        if (fs::is_directory(fs::path(flag) / "scenes", ec)) return fs::absolute(flag, ec);
        error = "--content " + flag + " is not a content folder (it has no scenes/)";
        return std::nullopt;
    }
    // Where the program itself is, whatever the working folder: beside it (a
    // build or an unpacked game), or the shared data folder of an install.
    fs::path base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    } else {
        error = std::string("cannot tell where the program is: ") + SDL_GetError() + " (give --content DIR)";
        return std::nullopt;
    }
    const fs::path candidates[] = {base / "content", base / ".." / "share" / "varnok" / "content"};
    for (auto& c : candidates)
        if (fs::is_directory(c / "scenes", ec)) return fs::weakly_canonical(c, ec);
    error = "no content folder at " + candidates[0].string() + " or " + candidates[1].lexically_normal().string() +
            " (give --content DIR)";
    return std::nullopt;
}

}  // namespace app
