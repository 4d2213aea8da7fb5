#include "app/bot_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/inventory.h"
#include "game/menus/menu_common.h"
#include "game/menus/purchase_meta.h"
#include "game/player/gun.h"
#include "game/player/gun_handdle.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"

namespace app {
namespace {

namespace profile = game::profile;

constexpr const char* kCards = "MenuCanvas/Weapon_Selection/Cards/Gun_";
constexpr const char* kNextArrow = "MenuCanvas/Weapon_Selection/Next";
constexpr const char* kToStore = "MenuCanvas/Weapon_Selection/NextButton";
constexpr const char* kStore = "MenuCanvas/Store";
constexpr const char* kStorePlay = "MenuCanvas/Store/Play";
// In a level: the fail panel's way to the store, and the store's way back to it.
constexpr const char* kFailPanel = "PanelCanvas/LevelFailPanel";
constexpr const char* kFailStore = "PanelCanvas/LevelFailPanel/Box/StoreButton";
constexpr const char* kLevelStore = "StoreCanvas/Store";
constexpr const char* kLevelStoreBack = "StoreCanvas/Store/Back";

// No weapon has this many damage levels; more in a profile is not a level.
constexpr int kMaxDamageLevel = 1000;

// What a player learns in the first levels: a soldier takes 100 damage, and
// each damage level of a rifle adds 30 to a body hit.
constexpr double kSoldierHealth = 100.0;
constexpr double kDamagePerLevel = 30.0;
// A bolt-action rifle works its bolt between shots, on top of its cooling.
constexpr double kBoltSeconds = 0.5;
// Kits and strikes kept in stock, in the order they are bought: two medic kits
// first (a full heal each), then one air strike for vehicles, then a third kit.
struct Wish {
    const char* method;  // the store offer's button method
    const char* key;
    int keep;
};
constexpr Wish kWishes[] = {
    {"buy_medic_pack", "medic_pack_count", 2},
    {"buy_air_strike_pack", "air_strike_count", 1},
    {"buy_medic_pack", "medic_pack_count", 3},
};
// Armour lasts one level: bought only with this much to spare beyond its price
// and whatever the next weapon step is being saved for.
constexpr int kArmourSpare = 400;
// Coins kept back from weapons and upgrades for what a level's store sells in a fight.
constexpr int kFightReserve = 300;

engine::Text* text_at(engine::World& world, const std::string& path) {
    auto* o = world.find(path);
    return o ? o->get_component<engine::Text>() : nullptr;
}

bool shown(engine::World& world, const std::string& path) {
    auto* o = world.find(path);
    return o && o->active_in_hierarchy();
}

std::string card(int weapon) { return kCards + std::to_string(weapon); }

// What an offer gives, as the purchase line names it.
std::string offer_name(const std::string& method, int items) {
    if (method == "buy_armour_pack") return "body armour";
    return std::to_string(items) + (method == "buy_medic_pack" ? " medic kit" : " air strike") + (items > 1 ? "s" : "");
}

std::string weapon_name(engine::World& world, int weapon) {
    auto* t = text_at(world, card(weapon) + "/Name");
    return t && !t->text.empty() ? t->text : "weapon " + std::to_string(weapon);
}

// The weapon card on show, or 0.
int card_on_show(engine::World& world) {
    for (int n = 1; world.find(card(n)); ++n)
        if (shown(world, card(n))) return n;
    return 0;
}

}  // namespace

BotStore::~BotStore() { print_retry_lines(); }

void BotStore::print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void BotStore::print_retry_lines() {
    for (auto& l : retry_lines_) print(l);
    retry_lines_.clear();
}

void BotStore::scene_loaded(engine::World& world) {
    store_done_ = went_to_store_ = false;
    report_purchase();
    print_retry_lines();
    pending_.clear();
    if (world.active_scene() == "main_menu") {
        // Back from a level: its counters still hold what it went like.
        kills_ += game::GameManager::soldier_killed;
        head_shots_ += game::GameManager::headshots;
    }
    auto* player = world.find_with_tag("Player");
    auto* holder = player ? player->get_component_in_children<game::GunHanddle>(true) : nullptr;
    if (!holder) return;
    // The holder numbers its weapons once it starts, in the order of its children.
    std::vector<const game::Gun*> guns;
    for (auto& g : holder->Guns) guns.push_back(g.get());
    if (guns.empty())
        for (auto* g : holder->game_object().get_components_in_children<game::Gun>(true)) guns.push_back(g);
    for (std::size_t i = 1; i < guns.size(); ++i) {
        const game::Gun* g = guns[i];
        if (!g || g->is_rocket_launcher) continue;
        cycle_[static_cast<int>(i)] = g->SemiAuto ? g->FireRate : g->FireRate + g->CooldownTime + kBoltSeconds;
    }
}

std::vector<BotStore::Offer> BotStore::offers(engine::World& world, const std::string& root) {
    std::vector<Offer> out;
    auto* store = world.find(root);
    if (!store) return out;
    for (auto* page : store->transform().children()) {
        const std::string& name = page->name();
        if (name.rfind("Page", 0) != 0) continue;
        for (auto* o : page->transform().children()) {
            auto* meta = o->get_component<game::purchase_meta>();
            auto* b = o->get_component<engine::Button>();
            if (!meta || !b || b->on_click.empty()) continue;
            out.push_back({o->path(), root + "/Tab" + name.substr(4), b->on_click.front().method, meta->number_of_items,
                           meta->price});
        }
    }
    return out;
}

const BotStore::Offer* BotStore::best_offer(const std::vector<Offer>& all, const std::string& method, int need,
                                            int coins) {
    const Offer* best = nullptr;
    auto per_item = [](const Offer& o) { return static_cast<double>(o.price) / std::max(1, o.items); };
    for (auto& o : all) {
        if (o.method != method || o.price > coins || o.items < 1) continue;
        const bool fits = o.items <= need;
        if (!best) {
            best = &o;
            continue;
        }
        const bool best_fits = best->items <= need;
        if (fits != best_fits ? fits : per_item(o) < per_item(*best)) best = &o;
    }
    return best;
}

bool BotStore::buy(const Press& press, const std::string& path, std::string what) {
    const int coins = profile::get(profile::total_coins);
    if (!press(path)) return false;
    pending_ = std::move(what);
    coins_before_ = coins;
    return true;
}

void BotStore::report_purchase() {
    if (pending_.empty()) return;
    const int coins = profile::get(profile::total_coins);
    if (coins < coins_before_) {
        std::string line = "autoplay: bought " + pending_ + " for " + std::to_string(coins_before_ - coins) + " coins, " +
                           std::to_string(coins) + " left";
        // Bought for a retry: printed once the bot has printed the attempt just lost.
        if (retry_level_) retry_lines_.push_back(line + " to play level " + std::to_string(retry_level_) + " again");
        else print(line);
    }
    pending_.clear();
    retry_level_ = 0;
}

double BotStore::kill_time(int weapon, int damage) const {
    const double body = std::ceil(kSoldierHealth / (kDamagePerLevel * std::max(1, damage)));
    // Hits a kill takes: one for a head shot, as many as the damage needs otherwise.
    const double head = static_cast<double>(head_shots_ + 1) / static_cast<double>(kills_ + 2);
    const double hits = head + (1.0 - head) * body;
    auto c = cycle_.find(weapon);
    return hits * (c == cycle_.end() ? 1.0 : c->second);
}

std::map<int, BotStore::Weapon> BotStore::weapons(engine::World& world) const {
    std::map<int, Weapon> out;
    for (int n = 1; world.find(card(n)); ++n) {
        Weapon w;
        w.number = n;
        w.owned = profile::get(profile::weapons_unlocked(n)) != 0;
        if (auto* t = text_at(world, card(n) + "/Locked/Cover/Price"); !t || !game::menu::parse_price(t->text, w.price))
            w.price = -1;  // no price to read: not for sale
        // A damage level out of all reason (a profile edited to INT_MIN) reads as
        // the first level, so the bot's sums over the upgrade table stay in it.
        w.damage = std::clamp(profile::get(profile::weapon_stat(n, "damage"), 1), 1, kMaxDamageLevel);
        if (auto* row = world.find(card(n) + "/Owned/Stats/damage")) {
            if (auto* inv = row->get_component<game::inventory>()) {
                w.damage_top = inv->final_value;
                w.damage_prices = inv->upgrade_prices;
            }
        }
        out[n] = w;
    }
    return out;
}

int BotStore::best_owned(const std::map<int, Weapon>& all) const {
    int best = 0;
    double t = std::numeric_limits<double>::max();
    for (auto& [n, w] : all) {
        if (!w.owned) continue;
        const double k = kill_time(n, w.damage);
        if (k < t) {
            t = k;
            best = n;
        }
    }
    return best;
}

BotStore::Step BotStore::best_step(const std::map<int, Weapon>& all) const {
    const int now = best_owned(all);
    Step best;
    if (!now) return best;
    const double t0 = kill_time(now, all.at(now).damage);
    auto consider = [&](Step s, double t) {
        s.gain = t0 - t;
        if (s.gain <= 0 || s.total <= 0) return;
        if (!best.weapon || s.gain / s.total > best.gain / best.total) best = s;
    };
    for (auto& [n, w] : all) {
        if (!w.owned) {
            if (w.price > 0) consider({n, true, w.price, w.price, 0}, kill_time(n, w.damage));
            continue;
        }
        // Damage levels up to the first that kills faster than the best weapon now.
        int total = 0;
        for (int d = w.damage + 1; d <= w.damage_top && d < static_cast<int>(w.damage_prices.size()); ++d) {
            total += w.damage_prices[static_cast<std::size_t>(d)];
            if (kill_time(n, d) < t0) {
                consider({n, false, w.damage_prices[static_cast<std::size_t>(w.damage + 1)], total, 0}, kill_time(n, d));
                break;
            }
        }
    }
    return best;
}

bool BotStore::close_ads(engine::World& world, const Press& press) {
    auto* ads = world.find_with_tag("ads_obj");
    if (!ads) return false;
    const std::string root = ads->path() + "/AdsCanvas/";
    if (shown(world, root + "NetworkAd")) {
        press(root + "NetworkAd/CloseButton");
        return true;
    }
    if (shown(world, root + "HouseInterstitial")) {
        // Its countdown covers the close button until it runs out.
        if (!shown(world, root + "HouseInterstitial/Timer")) press(root + "HouseInterstitial/CloseButton");
        return true;
    }
    return false;
}

bool BotStore::shop(engine::World& world, const Press& press) {
    report_purchase();
    if (store_done_) return false;
    // A full-screen ad takes every tap until it is closed.
    if (close_ads(world, press)) return true;
    if (shown(world, kStore)) return in_store(world, press, kStore, kStorePlay);
    if (shown(world, "MenuCanvas/Weapon_Selection")) return on_cards(world, press);
    if (shown(world, kLevelStore)) return in_store(world, press, kLevelStore, kLevelStoreBack);
    if (shown(world, kFailPanel)) {
        // Another try at the level: its store first, if it sells something wanted.
        if (!wanted(offers(world, kLevelStore))) store_done_ = true;
        else press(kFailStore);
        return !store_done_;
    }
    return false;
}

bool BotStore::on_cards(engine::World& world, const Press& press) {
    const auto all = weapons(world);
    const int coins = profile::get(profile::total_coins);
    const auto store = offers(world, kStore);
    // The first medic kits come before any upgrade, and a weapon or an upgrade
    // leaves coins for the air strikes and kits a level may need from its own
    // store (a soldier out of reach behind cover takes an air strike).
    int reserve = kFightReserve;
    const int kits = profile::get(profile::medic_pack_count);
    const Offer* kit = best_offer(store, kWishes[0].method, 1, std::numeric_limits<int>::max());
    if (kit && kits < kWishes[0].keep) reserve += (kWishes[0].keep - kits) * kit->price;
    const int shown_card = card_on_show(world);
    const Step step = best_step(all);
    const bool affordable = step.weapon && (step.buy_weapon ? step.total : step.price) <= coins - reserve;
    saving_ = step.weapon && !affordable ? step.total : 0;
    if (affordable) {
        if (shown_card != step.weapon) {
            press(kNextArrow);
            return true;
        }
        const std::string name = weapon_name(world, step.weapon);
        if (step.buy_weapon) buy(press, card(step.weapon) + "/Locked/Cover/Buy", "the " + name);
        else
            buy(press, card(step.weapon) + "/Owned/Stats/damage/Upgrade",
                name + " damage level " + std::to_string(all.at(step.weapon).damage + 1));
        return true;
    }
    // Into the level with the best weapon owned.
    const int target = best_owned(all);
    if (target && shown_card != target) {
        press(kNextArrow);
        return true;
    }
    if (went_to_store_ || !wanted(store)) return false;
    if (press(kToStore)) went_to_store_ = true;
    return true;
}

const BotStore::Offer* BotStore::wanted(const std::vector<Offer>& store) const {
    const int coins = profile::get(profile::total_coins);
    for (auto& w : kWishes) {
        const int have = profile::get(profile::IntKey{w.key});
        if (have >= w.keep) continue;
        if (const Offer* o = best_offer(store, w.method, w.keep - have, coins)) return o;
    }
    if (profile::get(profile::armour_selected, -1) != -1) return nullptr;
    for (auto& o : store)
        if (o.method == "buy_armour_pack" && o.price + saving_ + kArmourSpare <= coins) return &o;
    return nullptr;
}

bool BotStore::in_store(engine::World& world, const Press& press, const std::string& root, const char* leave) {
    const auto store = offers(world, root);
    if (const Offer* want = wanted(store)) {
        if (!shown(world, want->path)) {
            press(want->tab);
            return true;
        }
        if (buy(press, want->path, offer_name(want->method, want->items)) && root == kLevelStore) retry_level_ = game::GameManager::level_no;
        return true;
    }
    // Done once the way out is pressed; the hand is busy for this frame still.
    if (press(leave)) store_done_ = true;
    return true;
}

bool BotStore::restock(engine::World& world, const Press& press, const std::string& method, const char* key,
                       bool& bought) {
    report_purchase();
    if (!shown(world, kLevelStore)) return false;
    if (close_ads(world, press)) return true;
    if (profile::get(profile::IntKey{key}) < 1) {
        const auto store = offers(world, kLevelStore);
        if (const Offer* o = best_offer(store, method, 1, profile::get(profile::total_coins))) {
            if (!shown(world, o->path)) press(o->tab);
            else if (buy(press, o->path, offer_name(o->method, o->items)))
                bought = true;
            return true;
        }
    }
    // Bought, or too dear: back to the fight, which the store holds still.
    press(kLevelStoreBack);
    return true;
}

}  // namespace app
