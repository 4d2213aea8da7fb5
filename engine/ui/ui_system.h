#pragma once
// The UI's frame hook: turns the sampled touches into pointer events for the
// widgets (step 1, after input), and at the end of the frame lays out every
// canvas into a draw list for the renderer. Canvases draw in sort order; within
// one, objects draw in hierarchy order, so later siblings are on top, and a
// pointer stops at the topmost raycast-target graphic under it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;

class UiSystem : public System {
public:
    // Order -90: after the input system (-100) has sampled the frame's touches.
    // Joins `world` at once and leaves it when destroyed, so it must not outlive it.
    explicit UiSystem(World& world, int order = -90);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The live UI system, if any.
    static UiSystem* current();

    void begin_frame() override;
    void end_frame() override;

    // Only the desktop shell draws; headless runs skip building the draw list.
    void set_drawing(bool drawing) { drawing_ = drawing; }
    const DrawList& draw_list() const { return list_; }
    void build_draw_list(DrawList& out);

    // The topmost raycast-target graphic at a screen point, or null.
    Graphic* raycast(vec2 screen) const;
    // One touch's event (the frame's touches go through here).
    void process(const Touch& touch);
    // Whether the touch went down on a widget (a raycast-target graphic): a
    // finger that starts on a control is the control's, not the view's. False
    // for a touch this system has not seen go down.
    bool touch_began_on_ui(int touch_id) const;

    static constexpr float kDragThreshold = 10.f;  // pixels before a drag starts

private:
    struct Pointer {
        int id = 0;
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
        bool eligible_for_click = true;
        bool began_on_ui = false;
        vec2 press_position{0.f};
        vec2 last_position{0.f};
    };
    // Called with an object's layout (where its children go) and the layout its
    // pictures are drawn and hit in: grown out to the screen's edges for a rect
    // that spans its canvas's safe area on an axis.
    using Visitor =
        std::function<void(GameObject&, const UiLayout&, const UiLayout& drawn, const std::optional<PixelRect>&)>;
    static void visit(GameObject& o, const UiLayout& parent, vec2 bleed, std::optional<PixelRect> clip, bool is_root,
                      const Visitor& f);
    static void visit_canvases(const Visitor& f);
    void finish(Pointer& p, const PointerEvent& e, bool click);

    World* world_;
    std::vector<Pointer> pointers_;
    DrawList list_;
    bool drawing_ = false;
};

// The frame whose state a button edge made now belongs to: this frame while the
// UI system is handing out the frame's touches, otherwise the next one.
std::int64_t ui_edge_frame();

}  // namespace engine
