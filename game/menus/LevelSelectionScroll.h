#pragma once
// Scrolls the level grid so that the highest unlocked level comes to the
// reference point, over a fixed number of frames; a drag stops it.
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

enum class ScrollType { HORIZONTAL, VERTICAL };

class LevelSelectionScroll : public engine::Component {
public:
    ScrollType Scroll_Type = ScrollType::HORIZONTAL;
    float frames = 20.f;
    engine::Ref<engine::GameObject> Com1;
    engine::Ref<engine::GameObject> panel;
    engine::vec3 OriginalPos_PanelObj{0.f};
    std::vector<engine::Ref<engine::GameObject>> Levels_Unlocked;
    int UnLocked_Level = 0;
    bool start_ = false;  // "start": scrolling
    float distance = 0.f;
    engine::vec3 InitalPos{0.f}, DestPos{0.f};
    float time_Fac = 0.1f;

    void on_enable() override;
    void on_disable() override;
    void update() override;

    void StartDrag() { start_ = false; }
    float DistanceX(engine::GameObject* a, engine::GameObject* b) const;

private:
    engine::Routine begin_scroll();
    bool have_original_ = false;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::ScrollType> {
    static constexpr const char* const kNames[] = {"HORIZONTAL", "VERTICAL"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};
}  // namespace engine
