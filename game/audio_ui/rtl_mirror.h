#pragma once
// Lays a row or a panel out right to left while the selected language reads that
// way: each child's place across the object is mirrored and its own text's left
// and right alignments swap, so captions stand to the right of their values and
// columns change sides. With `whole_tree` the children's children are mirrored
// too, down to any object that carries a mirror of its own, and bars fill from
// the right. It looks again each time its object is enabled, so a language change
// shows the next time the panel is shown, as the texts do, or at once when it is
// told "refresh_language".
#include "engine/core/object.h"

namespace game {

class rtl_mirror : public engine::Component {
public:
    bool whole_tree = false;

    void on_enable() override;
    bool mirrored() const { return mirrored_; }

private:
    bool mirrored_ = false;
};

}  // namespace game
