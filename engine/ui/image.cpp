/*
 * Draws a sprite, or plain white where no texture is found, multiplied by the widget's colour.
 * build() lets the button on the same object choose the sprite, takes its texture and uv box from
 * a cached lookup, then emits a quad, a shortened quad or a triangle fan. The cache is mutable
 * state filled from const methods, and the references handed out point into it, so a later lookup
 * under another name changes what they show.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"

namespace engine {

// Not interactable is tested before held, so a button switched off while held shows its disabled
// sprite. An empty state name gives null, which leaves the normal sprite and the tint in use.
const std::string* Image::state_sprite() const {
    const Button* b = game_object().get_component<Button>();
    if (!b || !b->enabled()) return nullptr;
    if (!b->interactable) return disabled_sprite.empty() ? nullptr : &disabled_sprite;
    if (b->held()) return pressed_sprite.empty() ? nullptr : &pressed_sprite;
    return nullptr;
}

const SpriteRegion& Image::region() const {
    const std::string* state = state_sprite();
    const std::string& name = state ? *state : sprite;
    // A failed lookup is kept too, and is not repeated until the name changes.
    if (!resolved_once_ || resolved_ != name) {
        region_ = get_sprite_region(name);
        resolved_ = name;
        resolved_once_ = true;
    }
    return region_;
}

const std::shared_ptr<const TextureData>& Image::sprite_data() const {
    const auto& r = region();
    return r.texture ? r.texture : white_texture();
}

namespace {

constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre of the square [-1, 1]^2 at `angle` leaves it.
vec2 square_edge(float angle) {
    // Dividing by the larger component puts the point on the border: 30 degrees gives (0.866,
    // 0.5), then (1, 0.577).
    vec2 d{std::cos(angle), std::sin(angle)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

void add_radial(DrawList& list, const std::shared_ptr<const TextureData>& tex, vec2 uv_min, vec2 uv_max,
                const UiLayout& layout, float amount, int origin, bool clockwise, const vec4& color) {
    const float starts[4] = {-0.5f * kPi, 0.f, 0.5f * kPi, kPi};  // bottom, right, top, left
    float start = starts[glm::clamp(origin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise sweep is negative: origin 0 with amount 0.25
    // runs from -90 to -180 degrees, bottom to left.
    float sweep = amount * 2.f * kPi * (clockwise ? -1.f : 1.f);
    vec2 lo = layout.local_min(), size = layout.size;
    auto vertex = [&](vec2 unit) {
        vec2 uv = (unit + 1.f) * 0.5f;
        return Vertex2D{layout.screen_point(lo + uv * size), uv_min + uv * (uv_max - uv_min), color};
    };
    // The fan needs the square's corners as well as both ends; without them a quarter sweep would
    // cut straight across its corner.
    std::vector<Vertex2D> fan{vertex({0.f, 0.f}), vertex(square_edge(start))};
    // Corners of the square the sweep passes, in sweep order.
    std::vector<float> corners;
    for (int k = -8; k <= 8; ++k) {
        float corner = 0.25f * kPi + 0.5f * kPi * static_cast<float>(k);  // enough turns either way
        float rel = (corner - start) * (clockwise ? -1.f : 1.f);
        float reach = std::abs(sweep);
        // Distances are measured along the sweep, so one ascending sort serves both directions.
        // The margin drops a corner lying on the end, as at amount 0.125, since the last vertex
        // already covers it.
        if (rel > 1e-6f && rel < reach - 1e-6f) corners.push_back(rel);
    }
    std::sort(corners.begin(), corners.end());
    for (float rel : corners) fan.push_back(vertex(square_edge(start + rel * (clockwise ? -1.f : 1.f))));
    fan.push_back(vertex(square_edge(start + sweep)));
    list.add_fan(tex, fan);
}

}  // namespace

void Image::build(DrawList& list, const UiLayout& layout, const vec4& tint) const {
    // A state sprite draws that state itself, so the button's darkening stays off it.
    vec4 c = draw_color(state_sprite() ? vec4{1.f} : tint);
    float amount = glm::clamp(fill_amount, 0.f, 1.f);
    const auto& tex = sprite_data();
    const SpriteRegion& part = region();
    vec2 uv0 = part.texture ? part.uv_min : vec2{0.f}, uv1 = part.texture ? part.uv_max : vec2{1.f};
    auto uv = [&](vec2 unit) { return uv0 + unit * (uv1 - uv0); };
    vec2 lo = layout.local_min(), hi = layout.local_max();
    if (fill_method == FillMethod::none || amount >= 1.f) {
        add_rect_quad(list, tex, layout, lo, hi, uv0, uv1, c);
        return;
    }
    if (amount <= 0.f) return;
    if (fill_method == FillMethod::radial360) {
        add_radial(list, tex, uv0, uv1, layout, amount, fill_origin, fill_clockwise, c);
        return;
    }
    // One edge stays put; the other moves in by the part not filled.
    int axis = fill_method == FillMethod::horizontal ? 0 : 1;
    vec2 uv_lo{0.f}, uv_hi{1.f};
    // Position and uv are cut alike, so the picture is revealed, not squeezed. From 0 to 200 with
    // amount 0.25, origin 1 keeps 150 to 200 and uv 0.75 to 1; other origins keep 0 to 50 and uv 0
    // to 0.25.
    float cut = lo[axis] + (hi[axis] - lo[axis]) * (fill_origin == 1 ? 1.f - amount : amount);
    if (fill_origin == 1) {
        lo[axis] = cut;
        uv_lo[axis] = 1.f - amount;
    } else {
        hi[axis] = cut;
        uv_hi[axis] = amount;
    }
    add_rect_quad(list, tex, layout, lo, hi, uv(uv_lo), uv(uv_hi), c);
}

VARNOK_REGISTER(Image) {
    describe_graphic(reg);
    reg.field("sprite", &Image::sprite)
        .field("pressed_sprite", &Image::pressed_sprite)
        .field("disabled_sprite", &Image::disabled_sprite)
        .field("fill_amount", &Image::fill_amount)
        .field("fill_method", &Image::fill_method)
        .field("fill_origin", &Image::fill_origin)
        .field("fill_clockwise", &Image::fill_clockwise);
}

}  // namespace engine
