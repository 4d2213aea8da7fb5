#pragma once
// The second legacy store screen; see store.h.
#include "game/menus/store.h"

namespace game {

class store1 : public legacy_store_base {
public:
    void awake() override;
};

}  // namespace game
