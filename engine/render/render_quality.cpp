/*
 * Maps a quality name to fixed settings; the match is exact and case-sensitive, so "High" gives
 * nullopt.
 */
#include "engine/render/render_quality.h"

namespace engine {

std::optional<RenderQuality> render_quality(std::string_view name) {
    if (name == "low") return RenderQuality{0, 0.35f, false};
    if (name == "medium") return RenderQuality{1024, 0.7f, true};
    if (name == "high") return RenderQuality{2048, 1.f, true};
    return std::nullopt;
}

}  // namespace engine
