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

    BotStore() = default;
    BotStore(const BotStore&) = delete;
    BotStore& operator=(const BotStore&) = delete;
    ~BotStore();

    // A scene was loaded: a new visit of the menus starts. In the gameplay scene
    // it also notes how fast each weapon fires, from the player's own weapons.
    void scene_loaded(engine::World& world);
    // On a menu frame. True while it still has something to do on the weapon
    // cards or in the store (one press at a time); false once the level may be
    // started by the weapon cards' play button. It leaves through the store's
    // own play button when it went there.
    // On a lost level's fail panel the same: kits (and armour) for another try,
    // through the panel's store and back to the panel.
    bool shop(engine::World& world, const Press& press);

    // In a level, the store that the HUD's item button opens when none are left:
    // buys the cheapest pack of the item (`method` its offers' button method,
    // `key` its saved count) that the coins pay for, then goes back to the fight.
    // True while the store is up; `bought` tells whether it sold one this visit.
    bool restock(engine::World& world, const Press& press, const std::string& method, const char* key, bool& bought);

private:
    struct Weapon {
        int number = 0;
        bool owned = false;
        int price = 0;         // to buy it, when not owned
        int damage = 1;        // upgrade level of its damage
        int damage_top = 1;    // highest damage level
        std::vector<int> damage_prices;  // entry i: price of reaching damage level i
    };
    // One offer of a store, with the tab that shows its page.
    struct Offer {
        std::string path, tab, method;
        int items = 0, price = 0;
    };
    // One step toward faster kills: buy a weapon, or its next damage level.
    struct Step {
        int weapon = 0;
        bool buy_weapon = false;
        int price = 0;   // this press
        int total = 0;   // of the whole step (a damage level may take two presses to tell)
        double gain = 0; // seconds a kill takes less
    };
    // Closes a full-screen ad on screen, as a player must before any other tap;
    // true while one is up.
    bool close_ads(engine::World& world, const Press& press);
    bool on_cards(engine::World& world, const Press& press);
    // The store under `root`; it is left by `leave` once nothing more is wanted.
    bool in_store(engine::World& world, const Press& press, const std::string& root, const char* leave);
    // What to buy next in a store, or none.
    const Offer* wanted(const std::vector<Offer>& store) const;
    static std::vector<Offer> offers(engine::World& world, const std::string& root);
    // The cheapest offer per item of a kind that the coins pay for, giving no
    // more than `need` items when a smaller one does.
    static const Offer* best_offer(const std::vector<Offer>& all, const std::string& method, int need, int coins);
    std::map<int, Weapon> weapons(engine::World& world) const;
    // Seconds a soldier takes to kill with weapon w at damage level d.
    double kill_time(int weapon, int damage) const;
    int best_owned(const std::map<int, Weapon>& all) const;
    // The step with the most gain for its coins, or none (weapon 0).
    Step best_step(const std::map<int, Weapon>& all) const;
    // Notes a press that spends coins; the next call prints what it bought.
    bool buy(const Press& press, const std::string& path, std::string what);
    void report_purchase();
    static void print(const std::string& line);
    void print_retry_lines();

    std::map<int, double> cycle_;  // seconds between two shots, by weapon number
    // Kills and head shots of the levels played so far: a head shot kills
    // whatever the damage, so damage counts for the other kills only.
    long long kills_ = 0, head_shots_ = 0;
    bool store_done_ = false;
    bool went_to_store_ = false;
    std::string pending_;          // what the last buying press was for
    int coins_before_ = 0;
    int saving_ = 0;               // coins put by for the next weapon step
    int retry_level_ = 0;          // the pending purchase is for another try at this level
    std::vector<std::string> retry_lines_;
};

}  // namespace app
