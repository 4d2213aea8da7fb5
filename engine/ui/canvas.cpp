/*
 * Works out where UI canvases lie on the screen and in which order they draw. Canvases enter a
 * shared list on construction and leave it on destruction; drawing_order() filters and sorts that
 * list afresh on each call. The layout methods measure the same area, the safe rect or the whole
 * screen, so the root size, its scale and the bleed agree with one another.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
std::vector<Canvas*>& canvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { canvases().push_back(this); }

Canvas::~Canvas() { std::erase(canvases(), this); }

PixelRect Canvas::safe_rect() {
    const vec2 screen = Camera::screen_size();
    const ScreenInsets in = Input::instance().safe_insets();
    // The larger inset of each opposite pair counts for both sides: 80 left and 0 right on a 2400
    // wide screen leave 80 to 2320.
    const vec2 margin{static_cast<float>(std::max(in.left, in.right)), static_cast<float>(std::max(in.top, in.bottom))};
    return {margin, screen - margin};
}

namespace {
vec2 laid_out_size(bool fit) { return fit ? Canvas::safe_rect().size() : Camera::screen_size(); }
}  // namespace

float Canvas::scale_factor() const { return scale_factor(laid_out_size(fit_safe_area)); }

float Canvas::scale_factor(vec2 screen) const {
    // A zero size would send log2 to infinity; 1 keeps the divisions by the scale finite.
    if (screen.x <= 0.f || screen.y <= 0.f || reference_resolution.x <= 0.f || reference_resolution.y <= 0.f)
        return 1.f;
    // Blends in log space, so matching half-way between two sizes is fair to both.
    float w = std::log2(screen.x / reference_resolution.x);
    float h = std::log2(screen.y / reference_resolution.y);
    // For 1024 x 768 against 1280 x 720 with match 1 this gives 1.067; the width ratio 0.8 then
    // wins, making the canvas 1280 x 960 units.
    const float blended = std::exp2(w + (h - w) * glm::clamp(match, 0.f, 1.f));
    // A screen narrower than the reference (a 4:3 tablet under a height-matched
    // canvas) would cut the reference's sides off: keep its width, grow its height.
    return keep_reference_width ? std::min(blended, screen.x / reference_resolution.x) : blended;
}

UiLayout Canvas::root_layout() const {
    const vec2 screen = Camera::screen_size();
    const vec2 area = laid_out_size(fit_safe_area);
    float s = scale_factor(area);
    UiLayout l;
    l.size = area / s;
    l.pivot = vec2{0.5f};
    // The safe area is centred, so the canvas's centre is the screen's.
    l.to_screen = glm::mat3(s, 0.f, 0.f, 0.f, s, 0.f, screen.x * 0.5f, screen.y * 0.5f, 1.f);
    return l;
}

vec2 Canvas::bleed() const {
    if (!fit_safe_area) return vec2{0.f};
    const vec2 area = laid_out_size(true);
    return (Camera::screen_size() - area) * 0.5f / scale_factor(area);
}

// The search starts at the parent, so the object's own canvas does not count.
bool Canvas::is_root() const {
    for (GameObject* p = game_object().transform().parent(); p; p = p->transform().parent())
        if (p->get_component<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::drawing_order() {
    std::vector<Canvas*> out;
    for (auto* c : canvases())
        if (c->awoken() && c->is_active_and_enabled() && c->is_root()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Equal sort orders fall back to the serial, not to the list's order.
        if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
        return a->serial() < b->serial();
    });
    return out;
}

VARNOK_REGISTER(Canvas) {
    reg.field("reference_resolution", &Canvas::reference_resolution)
        .field("match", &Canvas::match)
        .field("keep_reference_width", &Canvas::keep_reference_width)
        .field("fit_safe_area", &Canvas::fit_safe_area)
        .field("sort_order", &Canvas::sort_order);
}

}  // namespace engine
