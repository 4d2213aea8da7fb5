#pragma once
// The info button: slides the privacy-policy button out and back in turn.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class i_button_listner_script : public engine::Component {
public:
    engine::Ref<engine::GameObject> privacy_policy_button;  // carries an animator
    bool alter = false;

    void i_button_listner();
};

}  // namespace game
