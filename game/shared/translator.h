#pragma once
// The selected language's texts, for a room that labels something itself: the
// run's language manager serves them and names itself here while it lives.
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace game {

class translator {
public:
    virtual ~translator() = default;
    // The translation of `key` in the selected language.
    virtual std::string GetText(std::string_view key) = 0;

    // The translator serving now; null before one is created and after it goes.
    static translator* serving() { return dynamic_cast<translator*>(serving_.get()); }

protected:
    // A weak handle, so a destroyed server reads as none.
    static void serve(engine::Component* server) { serving_ = server; }

private:
    static inline engine::Ref<engine::Component> serving_;
};

}  // namespace game
