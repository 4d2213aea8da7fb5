// Tests and benchmarks read the source tree's content folder; the programs find
// theirs from where they are (app/content_location.cpp).
#include "engine/core/assets.h"

namespace {
[[maybe_unused]] const bool kContentDirSet = (engine::set_content_dir(VARNOK_CONTENT_DIR), true);
}
