/*
 * Walks the active objects under the canvases in drawing order, and uses that same walk both to
 * build the draw list and to find what a touch hits. begin_frame turns the frame's touches into
 * press, click and drag calls, keeping one Pointer per touch from its start to its end. end_frame
 * then rebuilds the draw list from the state the handlers and updates left behind. Handlers are
 * held as Refs and looked up again before use, because an earlier callback may have disabled them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {
UiSystem* g_current = nullptr;
bool g_dispatching = false;

// Marks the time in which widget callbacks run, and clears the mark on any way out of the scope.
struct Dispatching {
    Dispatching() { g_dispatching = true; }
    ~Dispatching() { g_dispatching = false; }
};

PointerHandler* as_handler(const Ref<Component>& c) {
    Component* raw = c.get();
    if (!raw || !raw->is_active_and_enabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(raw);
}

// The nearest handler at or above the hit object, up to its canvas.
Ref<Component> find_handler(Graphic* hit, bool presses) {
    // An object's own components are tried in order before its parent's; a null hit gives an empty
    // Ref.
    for (GameObject* o = hit ? &hit->game_object() : nullptr; o; o = o->transform().parent()) {
        for (auto& c : o->components()) {
            if (!c->is_active_and_enabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (presses ? h->takes_presses() : h->takes_drags())) return Ref<Component>(c.get());
        }
        // Checked after the components, so a handler on the root canvas itself can still be found.
        if (auto* canvas = o->get_component<Canvas>(); canvas && canvas->is_root()) break;
    }
    return {};
}
}  // namespace

std::int64_t ui_edge_frame() {
    if (!World::exists()) return 0;
    // In frame 10 this gives 10 from within touch dispatch and 11 from elsewhere.
    return time().frame_count + (g_dispatching ? 0 : 1);
}

UiSystem::UiSystem(World& world, int order) : world_(&world) {
    world.add_system(this, order);
    g_current = this;
}

UiSystem::~UiSystem() {
    world_->remove_system(this);
    // A system created later may have taken over as current and must keep its place.
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::current() { return g_current; }

// Calls f on an object before its children, so parents come first in the order. Layout, bleed and
// clip are passed by value or as constants down the tree, so what one branch changes does not
// reach its siblings. An inactive object hides its whole subtree.
void UiSystem::visit(GameObject& o, const UiLayout& parent, vec2 bleed, std::optional<PixelRect> clip, bool is_root,
                     const Visitor& f) {
    if (!o.active_in_hierarchy()) return;
    UiLayout layout = parent;
    if (!is_root) {
        if (auto* rt = o.get_component<RectTransform>()) {
            // Settles the field and the Transform first, as the child layout reads both.
            rt->sync_position();
            const vec2 at = rt->current_anchored_position();
            layout = parent.child(rt->anchor_min, rt->anchor_max, rt->pivot, at, rt->size_delta, o.transform());
            // Only a rect that fills its parent exactly on an axis still reaches the edge there.
            for (int axis = 0; axis < 2; ++axis) {
                // The comparisons are exact: an offset or size_delta of even one unit ends the
                // bleed on that axis, for this rect and for everything below it.
                const bool fills = rt->anchor_min[axis] == 0.f && rt->anchor_max[axis] == 1.f &&
                                   rt->size_delta[axis] == 0.f && at[axis] == 0.f;
                if (!fills) bleed[axis] = 0.f;
            }
        }
    }
    // The visitor gets the plain layout and the one grown by the bleed, and picks between them for
    // each graphic.
    f(o, layout, bleed == vec2{0.f} ? layout : layout.grown(bleed), clip);
    if (auto* scroll = o.get_component<ScrollRect>(); scroll && scroll->is_active_and_enabled() && scroll->clip)
        clip = clip ? clip->intersect(layout.screen_rect()) : layout.screen_rect();
    // The clip was narrowed after the call to f, so a scroll view's own graphics are not cut by
    // its own rect, while its children are. Nested views intersect.
    for (GameObject* child : o.transform().children()) visit(*child, layout, bleed, clip, false, f);
}

void UiSystem::visit_canvases(const Visitor& f) {
    // The canvas object is visited as root, so its own RectTransform does not alter the layout the
    // canvas supplies.
    for (Canvas* c : Canvas::drawing_order())
        visit(c->game_object(), c->root_layout(), c->bleed(), std::nullopt, true, f);
}

void UiSystem::build_draw_list(DrawList& out) {
    out.clear();
    visit_canvases([&](GameObject& o, const UiLayout& layout, const UiLayout& drawn,
                       const std::optional<PixelRect>& clip) {
        // Fill and handle follow the value even after a direct write to it.
        if (auto* s = o.get_component<Slider>()) s->refresh_visuals();
        // The tint starts white for each object, so a button colours the graphics on its own
        // object and not those of its children.
        vec4 tint{1.f};
        if (auto* b = o.get_component<Button>(); b && b->enabled()) tint = b->state_tint();
        out.set_clip(clip);
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            // Words stay inside the safe area; pictures may reach the edges.
            if (g && g->enabled()) g->build(out, g->bleeds() ? drawn : layout, tint);
        }
    });
    // Clears the clip left by the last visited object.
    out.set_clip(std::nullopt);
}

// Visits in drawing order and keeps the last match, which is the graphic drawn on top. Null means
// the point is over no raycast target.
Graphic* UiSystem::raycast(vec2 screen) const {
    Graphic* top = nullptr;
    visit_canvases([&](GameObject& o, const UiLayout& layout, const UiLayout& drawn,
                       const std::optional<PixelRect>& clip) {
        // The clip only rules out this object; its children are still visited and tested against
        // their own clip.
        if (clip && !clip->contains(screen)) return;
        // A graphic is hit where it is drawn (a dimmer under the notch still blocks).
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || !g->raycast_target) continue;
            if ((g->bleeds() ? drawn : layout).contains(screen)) top = g;
        }
    });
    return top;
}

void UiSystem::begin_frame() {
    Dispatching on;
    const auto& touches = Input::instance().touches();
    // Touches that vanished without ending (focus loss) let go without a click.
    for (std::size_t i = 0; i < pointers_.size();) {
        bool alive = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == pointers_[i].id; });
        if (alive) {
            ++i;
            continue;
        }
        PointerEvent e{pointers_[i].id, pointers_[i].last_position, vec2{0.f}, pointers_[i].press_position};
        // Copied and erased before finish runs, so the callbacks no longer see this touch as held.
        // The index stays, because the next pointer has moved into it.
        Pointer p = pointers_[i];
        pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
        finish(p, e, false);
    }
    std::vector<Touch> copy = touches;  // handlers may inject input
    for (const Touch& t : copy) process(t);
}

// Sends pointer_up, then a click if one is due, then end_drag. Callers remove the pointer from
// pointers_ first and pass a copy.
void UiSystem::finish(Pointer& p, const PointerEvent& e, bool click) {
    if (auto* h = as_handler(p.press)) {
        h->pointer_up(e);
        // A click needs the release over the handler that was pressed.
        if (click && p.eligible_for_click && find_handler(raycast(e.position), true) == p.press) h->pointer_click(e);
    }
    if (p.dragging)
        if (auto* d = as_handler(p.drag)) d->end_drag(e);
}

void UiSystem::process(const Touch& t) {
    Dispatching on;
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == t.id; });
    if (t.phase == TouchPhase::Began) {
        if (it != pointers_.end()) pointers_.erase(it);
        Graphic* hit = raycast(t.position);
        Pointer p;
        p.id = t.id;
        // Press and drag targets are found separately: on a button inside a scroll view, the
        // button takes the press and the scroll view the drag.
        p.press = find_handler(hit, true);
        p.drag = find_handler(hit, false);
        p.began_on_ui = hit != nullptr;
        p.press_position = p.last_position = t.position;
        // Stored before pointer_down, so a handler that asks touch_began_on_ui about this touch
        // gets the right answer.
        pointers_.push_back(p);
        if (auto* h = as_handler(p.press)) h->pointer_down({t.id, t.position, vec2{0.f}, t.position});
        return;
    }
    if (it == pointers_.end()) return;  // went down before this system was listening
    Pointer& p = *it;
    PointerEvent e{t.id, t.position, t.position - p.last_position, p.press_position};
    p.last_position = t.position;
    if (t.phase == TouchPhase::Moved) {
        PointerHandler* d = as_handler(p.drag);
        if (!p.dragging && d) {
            // Measured from where the touch went down, so slow movement in small steps still adds
            // up to a drag.
            bool far = glm::length(t.position - p.press_position) >= kDragThreshold;
            if (far || !d->uses_drag_threshold()) {
                // Dragging something else than what was pressed lets the press go unclicked.
                if (!(p.press == p.drag)) {
                    if (auto* h = as_handler(p.press)) h->pointer_up(e);
                    p.press.reset();
                }
                // Also applies when one handler takes both press and drag: it keeps the press and
                // gets pointer_up at the end, but no click.
                p.eligible_for_click = false;
                p.dragging = true;
                // The dragged content catches up with the finger from where it went down.
                e.delta = t.position - p.press_position;
                d->begin_drag(e);
            }
        }
        if (p.dragging && d) d->drag(e);
        return;
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        // Erasing invalidates the reference p, so finish works on a copy. A canceled touch gets
        // pointer_up but no click.
        Pointer done = p;
        pointers_.erase(it);
        finish(done, e, t.phase == TouchPhase::Ended);
    }
}

bool UiSystem::touch_began_on_ui(int touch_id) const {
    // Answers only for touches still held; an ended or unknown id gives false.
    for (const Pointer& p : pointers_)
        if (p.id == touch_id) return p.began_on_ui;
    return false;
}

void UiSystem::end_frame() {
    if (!drawing_) return;
    // Trimming comes before the build because text checks the font's trim count there and lays
    // itself out again if it changed; trimming afterwards could leave the new list with outdated
    // glyph places.
    Font::ui().trim();
    build_draw_list(list_);
}

}  // namespace engine
