/*
 * Enabling starts a routine that waits one frame, measures how far the chosen level lies from Com1
 * and works out where the panel must go. It then sets start_, and update moves the panel there in
 * equal steps until the end is reached or a drag clears the flag. Disabling puts the panel back
 * where it was first measured.
 */
#include "game/menus/LevelSelectionScroll.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/menus/level_selection_locking.h"
#include "game/menus/mission_sel_locking.h"
#include "game/shared/profile_keys.h"

namespace game {

void LevelSelectionScroll::on_enable() { start_routine(begin_scroll()); }

void LevelSelectionScroll::on_disable() {
    start_ = false;
    // The next enabling thus measures from the same place. The flag matters when disabling comes
    // before the routine has read a position, as the panel would otherwise jump to zero.
    if (auto* content = panel.get(); content && have_original_) content->transform().set_position(OriginalPos_PanelObj);
}

float LevelSelectionScroll::DistanceX(engine::GameObject* a, engine::GameObject* b) const {
    if (!a || !b) return 0.f;
    engine::vec3 pa = a->transform().position(), pb = b->transform().position();
    return Scroll_Type == ScrollType::HORIZONTAL ? std::fabs(pa.x - pb.x) : std::fabs(pa.y - pb.y);
}

engine::Routine LevelSelectionScroll::begin_scroll() {
    co_await engine::next_frame();
    auto* content = panel.get();
    if (!content) co_return;
    time_Fac = 1.f / frames;
    OriginalPos_PanelObj = content->transform().position();
    have_original_ = true;
    if (auto* grid = game_object().get_component_in_parent<level_selection_locking>()) Levels_Unlocked = grid->unlocked_levels;
    UnLocked_Level = profile::get(profile::levels_unlocked);
    if (UnLocked_Level > mission_sel_locking::levels_in_mission) UnLocked_Level = 1;
    // An index outside the list gives no target; DistanceX then returns 0 and the panel is sent to
    // where it already is.
    engine::GameObject* target = UnLocked_Level >= 0 && UnLocked_Level < static_cast<int>(Levels_Unlocked.size())
                                     ? Levels_Unlocked[static_cast<std::size_t>(UnLocked_Level)].get()
                                     : nullptr;
    distance = DistanceX(Com1.get(), target);
    InitalPos = content->transform().position();
    DestPos = InitalPos;
    if (Scroll_Type == ScrollType::HORIZONTAL) {
        // A grid laid out right to left has its later levels on the left of the
        // mark, so the content moves the other way.
        const bool target_left = target && Com1 && target->transform().position().x < Com1->transform().position().x;
        // With the mark at x 100 and the target at 400, the panel moves by -300, which brings the
        // target onto the mark.
        DestPos.x += target_left ? distance : -distance;
    } else {
        DestPos.y += distance;
    }
    start_ = true;
}

void LevelSelectionScroll::update() {
    if (!start_) return;
    auto* content = panel.get();
    if (time_Fac > 1.f) {
        // The steps of 1 / frames add up to a hair over 1 before the last one;
        // the content still ends where it was sent.
        if (content) content->transform().set_position(DestPos);
        start_ = false;
        return;
    }
    if (content) content->transform().set_position(engine::lerp(InitalPos, DestPos, time_Fac));
    // At 20 frames each step adds 0.05, and begin_scroll starts at one step rather than 0, so the
    // first update already moves the panel.
    time_Fac += 1.f / frames;
}

VARNOK_REGISTER(LevelSelectionScroll) {
    reg.field("Scroll_Type", &LevelSelectionScroll::Scroll_Type)
        .field("frames", &LevelSelectionScroll::frames)
        .field("Com1", &LevelSelectionScroll::Com1)
        .field("panel", &LevelSelectionScroll::panel)
        .handler("StartDrag", &LevelSelectionScroll::StartDrag);
}

}  // namespace game
