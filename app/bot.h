#pragma once
// The autoplay bot: plays levels through the player's own input (the touch look,
// the HUD's buttons, the result panels and the menus) and prints one line per
// level played.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/aim.h"
#include "app/bot_store.h"
#include "engine/core/ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
namespace game {
class Gun;
class WeaponLauncher;
}  // namespace game

namespace app {

class Bot {
public:
    Bot(int first_level, int last_level);
    // Every event of the run (the event log's tap): shots, coins, level ends, scenes.
    void observe(std::string_view kind, const nlohmann::json& fields);
    // Before each frame: looks at the screen and acts.
    void before_frame(engine::World& world);
    bool done() const { return phase_ == Phase::Done; }
    // Every level from the first to the last was won, each at its last attempt.
    bool all_won() const { return done() && lost_ == 0; }
    int levels_played() const { return played_; }

private:
    enum class Phase { Menu, Playing, Ended, Done };
    // Presses the button at `path` when a player could: it is on screen and takes presses.
    bool press(engine::World& world, const std::string& path);
    bool can_press(engine::World& world, const std::string& path) const;
    void hold_fire(engine::World& world, bool on);
    void hold_breath(engine::World& world, bool on);
    void play(engine::World& world);
    void menus(engine::World& world);
    void after_level(engine::World& world);
    void finish_level_line(bool won);
    // The soldier to shoot next: one in sight, those shooting at the player first,
    // then the one the view needs to turn least for; the present target is kept
    // while it stays in sight.
    engine::GameObject* choose_soldier(engine::World& world);
    // A barrel in sight whose blast reaches `soldier`, the nearest to him.
    engine::GameObject* barrel_beside(engine::World& world, engine::GameObject& soldier);
    bool want_fire(const game::Gun& gun, bool barrel);
    // An item of the HUD (medic kit, air strike): its button, and how the store sells it.
    struct Item {
        const char* button;
        const char* method;  // the store offers' button method
        const char* key;     // its saved count
    };
    static const Item kMedic, kStrike;
    // Presses the item's button; with none left (`left` 0) the button opens the
    // level's store, where one is bought first. True when it was used.
    bool use_item(engine::World& world, const Item& item, int left);
    // Rockets left as the HUD shows them.
    int rockets_left(engine::World& world);
    // The kit's seeker: one tap of FIRE per missile, once locked on the target.
    void launch_missile(engine::World& world, game::WeaponLauncher& kit);

    int level_;
    int last_;
    Phase phase_ = Phase::Menu;
    long long frame_ = 0;
    long long next_press_ = 0;        // a player's hand: one button at a time
    long long phase_frame_ = 0;       // when the present phase began
    long long switch_ready_ = 0, strike_ready_ = 0, medic_ready_ = 0, reload_ready_ = 0, zoom_ready_ = 0;
    bool firing_ = false;
    bool breathing_ = false;  // the breath button is held
    int rockets_seen_ = -1;        // the HUD's rocket count when last shown; -1 before
    long long launcher_frames_ = 0;  // frames the launcher has been in the hand
    long long missile_ready_ = 0;    // a missile on its way is watched before the next
    int lock_frames_ = 0;            // frames aimed with the seeker
    const Item* restocking_ = nullptr;  // the item the level's store is open for
    bool restock_bought_ = false;
    std::vector<const Item*> restock_failed_;  // items the coins did not pay for this level
    long long hidden_frames_ = 0;    // frames the target soldier has been out of sight
    AimTouch aim_;
    BotStore store_;  // buys between levels
    engine::Ref<engine::GameObject> target_;
    // Where enemy shots left from lately: a player sees the flashes and tracers.
    struct Flash {
        engine::vec3 at;
        double time;
    };
    std::vector<Flash> flashes_;
    int aimed_frames_ = 0;  // frames the crosshair has been on the target's body
    // This level's figures.
    long long shots_ = 0, hits_ = 0, heads_ = 0, coins_ = 0;
    double started_ = 0, ended_ = 0;
    bool level_over_ = false, level_won_ = false;
    bool scene_loaded_ = false;
    int attempts_ = 0;
    const char* retry_ = nullptr;  // the button that starts a lost level again
    int played_ = 0, lost_ = 0;
    double now_ = 0;
};

}  // namespace app
