#include "engine/platform/sdl_content_reader.h"

#include <SDL.h>

#include <cstdint>

namespace engine {
namespace {

// Files larger than this are not content of ours; refusing them keeps a bad
// size from asking for all memory.
constexpr Sint64 kMaxContentBytes = Sint64{512} << 20;

class SdlContentReader final : public ContentReader {
public:
    ContentRead read(const std::string& path, std::string& out) override {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) return ContentRead::missing;
        ContentRead result = ContentRead::failed;
        Sint64 size = SDL_RWsize(rw);
        if (size >= 0 && size <= kMaxContentBytes) {
            std::string bytes(static_cast<std::size_t>(size), '\0');
            std::size_t got = 0;
            while (got < bytes.size()) {
                std::size_t n = SDL_RWread(rw, bytes.data() + got, 1, bytes.size() - got);
                if (n == 0) break;
                got += n;
            }
            if (got == bytes.size()) {
                out = std::move(bytes);
                result = ContentRead::ok;
            }
        }
        SDL_RWclose(rw);
        return result;
    }
    bool exists(const std::string& path) override {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) return false;
        // A folder opens as a stream on the desktop but yields no bytes.
        Sint64 size = SDL_RWsize(rw);
        char first = 0;
        bool file = size == 0 || (size > 0 && SDL_RWread(rw, &first, 1, 1) == 1);
        SDL_RWclose(rw);
        return file;
    }
};

}  // namespace

std::unique_ptr<ContentReader> make_sdl_content_reader() { return std::make_unique<SdlContentReader>(); }

}  // namespace engine
