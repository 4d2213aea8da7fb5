#pragma once
// Content read through SDL's file streams (SDL_RWops). The desktop shell reads
// the content folder this way; on Android a relative name is looked up in the
// APK's assets, so both shells read content along one path.
#include <memory>

#include "engine/core/content.h"

namespace engine {

std::unique_ptr<ContentReader> make_sdl_content_reader();

}  // namespace engine
