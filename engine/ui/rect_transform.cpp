/*
 * Turns anchors, pivots and Transforms into matrices that map each rect's own space to screen
 * pixels. A layout is found by walking up to the root canvas, or to the screen when there is none,
 * and applying one child step per RectTransform on the way back down; nothing is cached, so each
 * query repeats the walk. The position lives both in a field and in the Transform, and synced_
 * remembers the last agreed value to tell which of them was changed.
 */
#include "engine/ui/rect_transform.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

PixelRect UiLayout::screen_rect() const {
    vec2 lo = local_min(), hi = local_max();
    // A turned rect can have any corner as its extreme, so all four are measured.
    const vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    PixelRect r{screen_point(corners[0]), screen_point(corners[0])};
    for (const vec2& c : corners) {
        vec2 p = screen_point(c);
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

bool UiLayout::contains(vec2 screen) const {
    // A zero determinant has no inverse, which local_point needs.
    if (glm::determinant(to_screen) == 0.f) return false;  // scaled to nothing
    vec2 p = local_point(screen);
    vec2 lo = local_min(), hi = local_max();
    // The low edges are inside and the high edges outside, so two rects that share an edge are not
    // both hit on it.
    return p.x >= lo.x && p.y >= lo.y && p.x < hi.x && p.y < hi.y;
}

// With size 100, pivot 0 and growth 10 the size becomes 120 and the pivot 10/120, so the edges go
// from 0 and 100 to -10 and 110.
UiLayout UiLayout::grown(vec2 by) const {
    UiLayout g = *this;
    g.size = size + 2.f * by;
    // Keeps every own-space point where it was: the pivot moves with the growth.
    for (int axis = 0; axis < 2; ++axis)
        if (g.size[axis] > 0.f) g.pivot[axis] = (pivot[axis] * size[axis] + by[axis]) / g.size[axis];
    return g;
}

float UiLayout::pixel_scale() const { return glm::length(glm::vec2(to_screen[1])); }

UiLayout UiLayout::child(vec2 a_min, vec2 a_max, vec2 c_pivot, vec2 anchored, vec2 size_delta,
                         const Transform& t) const {
    UiLayout c;
    c.pivot = c_pivot;
    c.size = size * (a_max - a_min) + size_delta;
    // Places the child's pivot in this rect's space. In a parent 200 wide with pivot 0.5, anchors
    // 0 to 1, size_delta -20 and child pivot 0.5 give a width of 180 and a pivot at -100 + 200 *
    // 0.5 = 0.
    vec2 at = local_min() + size * (a_min + (a_max - a_min) * c_pivot) + anchored;
    vec3 s = t.local_scale();
    // The turn about Z only: a UI rect stays in the screen's plane.
    glm::mat3 r = glm::mat3_cast(t.local_rotation());
    // Columns are the scaled x axis, the scaled y axis and the offset. The child's origin is its
    // pivot, so scale and turn act about it.
    glm::mat3 local(r[0][0] * s.x, r[0][1] * s.x, 0.f, r[1][0] * s.y, r[1][1] * s.y, 0.f, at.x, at.y, 1.f);
    c.to_screen = to_screen * local;
    return c;
}

void RectTransform::awake() {
    // Scene data may place a rect by either its anchored position or its position.
    vec3 lp = transform().local_position();
    // A non-zero field wins over the Transform; a zero one takes the Transform's position.
    if (anchored_position != vec2{0.f}) transform().set_local_position({anchored_position, lp.z});
    else anchored_position = vec2(lp);
    synced_ = anchored_position;
}

vec2 RectTransform::current_anchored_position() const {
    // A field that differs from synced_ was written since the last sync and wins, even if the
    // Transform moved too.
    return anchored_position != synced_ ? anchored_position : vec2(transform().local_position());
}

void RectTransform::set_anchored_position(vec2 p) {
    anchored_position = p;
    sync_position();
}

void RectTransform::sync_position() {
    vec2 p = current_anchored_position();
    vec3 lp = transform().local_position();
    if (vec2(lp) != p) transform().set_local_position({p, lp.z});
    anchored_position = synced_ = p;
}

UiLayout ui_layout_of(const GameObject& o) {
    // A root canvas supplies its own layout, which ends the recursion.
    if (auto* c = o.get_component<Canvas>(); c && c->is_root()) return c->root_layout();
    GameObject* parent = o.transform().parent();
    UiLayout base;
    if (parent) {
        base = ui_layout_of(*parent);
    } else {
        // No canvas: the screen itself, one unit a pixel.
        vec2 screen = Camera::screen_size();
        base.size = screen;
        base.to_screen = glm::mat3(1.f, 0.f, 0.f, 0.f, 1.f, 0.f, screen.x * 0.5f, screen.y * 0.5f, 1.f);
    }
    if (auto* rt = o.get_component<RectTransform>())
        return base.child(rt->anchor_min, rt->anchor_max, rt->pivot, rt->current_anchored_position(), rt->size_delta,
                          o.transform());
    return base;
}

UiLayout RectTransform::layout() const { return ui_layout_of(game_object()); }

PixelRect RectTransform::rect() const { return layout().screen_rect(); }

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* o = &game_object(); o; o = o->transform().parent())
        if (auto* c = o->get_component<Canvas>()) found = c;
    // The walk goes on past nested canvases, so the topmost one is returned.
    return found;
}

VARNOK_REGISTER(RectTransform) {
    reg.field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchored_position", &RectTransform::anchored_position)
        .field("size_delta", &RectTransform::size_delta);
}

}  // namespace engine
