#pragma once
// The autoplay bot's shopping between levels: on the weapon cards and in the
// store it buys, with the coins it has and through the buttons a player
// presses, what shortens its fights most (a weapon that kills faster, damage
// upgrades) and keeps it alive (medic kits, an air strike, armour when rich),
// shows the best weapon it owns, and leaves the level to start by play. It
// prints one line per purchase.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

class BotStore {
public:
    // The bot's hand: presses the button at a path when a player could, one at a time.
    using Press = std::function<bool(const std::string& path)>;

    // A scene was loaded: a new visit of the menus starts. In the gameplay scene
    // it also notes how fast each weapon fires, from the player's own weapons.
    void scene_loaded(engine::World& world);
    // On a menu frame. True while it still has something to do on the weapon
    // cards or in the store (one press at a time); false once the level may be
    // started by the weapon cards' play button. It leaves through the store's
    // own play button when it went there.
    bool shop(engine::World& world, const Press& press);

private:
    struct Weapon {
        int number = 0;
        bool owned = false;
        int price = 0;         // to buy it, when not owned
        int damage = 1;        // upgrade level of its damage
        int damage_top = 1;    // highest damage level
        std::vector<int> damage_prices;  // entry i: price of reaching damage level i
    };
    // One step toward faster kills: buy a weapon, or its next damage level.
    struct Step {
        int weapon = 0;
        bool buy_weapon = false;
        int price = 0;   // this press
        int total = 0;   // of the whole step (a damage level may take two presses to tell)
        double gain = 0; // seconds a kill takes less
    };
    bool on_cards(engine::World& world, const Press& press);
    bool in_store(engine::World& world, const Press& press);
    std::map<int, Weapon> weapons(engine::World& world) const;
    // Seconds a soldier takes to kill with weapon w at damage level d.
    double kill_time(int weapon, int damage) const;
    int best_owned(const std::map<int, Weapon>& all) const;
    // The step with the most gain for its coins, or none (weapon 0).
    Step best_step(const std::map<int, Weapon>& all) const;
    // Notes a press that spends coins; the next call prints what it bought.
    bool buy(const Press& press, const std::string& path, std::string what);
    void report_purchase();

    std::map<int, double> cycle_;  // seconds between two shots, by weapon number
    bool store_done_ = false;
    bool went_to_store_ = false;
    std::string pending_;          // what the last buying press was for
    int coins_before_ = 0;
};

}  // namespace app
