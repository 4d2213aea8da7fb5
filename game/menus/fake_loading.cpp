/*
 * Enabling moves the duration from timeToLoad to originalTime and counts timeToLoad up from zero;
 * update fills the bar from their ratio and calls now_start at the end.
 */
#include "game/menus/fake_loading.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/menus/preloadingscene.h"

namespace game {

void fake_loading::on_enable() {
    if (auto* bar = buttonToLoad.get()) {
        bar->fill_method = engine::FillMethod::horizontal;
        bar->fill_amount = 0.f;
    }
    canRun = true;
    originalTime = timeToLoad;
    timeToLoad = 0.f;
}

void fake_loading::update() {
    if (!canRun) return;
    timeToLoad += engine::time().delta_time;
    // At 1.25 of 5 seconds the bar stands at 0.25; a zero duration shows it full instead of
    // dividing by zero.
    if (auto* bar = buttonToLoad.get()) bar->fill_amount = originalTime > 0.f ? timeToLoad / originalTime : 1.f;
    if (timeToLoad > originalTime) {
        canRun = false;
        if (auto* boot = preloadingscene_script.get()) boot->now_start();
    }
}

VARNOK_REGISTER(fake_loading) {
    reg.field("timeToLoad", &fake_loading::timeToLoad)
        .field("buttonToLoad", &fake_loading::buttonToLoad)
        .field("canRun", &fake_loading::canRun)
        .field("preloadingscene_script", &fake_loading::preloadingscene_script);
}

}  // namespace game
