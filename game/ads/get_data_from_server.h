#pragma once
// The cross-promotion catalogue and the player's country, fetched once per run
// by the ads object (tagged "ads_obj", kept across scene loads). House ads read
// the arrays below; nothing but the country is written to disk.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"

namespace game {

using Picture = std::shared_ptr<const engine::TextureData>;

class Get_Data_From_Server : public engine::Component {
public:
    // Host family of an account: the regional host (0) or the global host (1).
    enum account_type { local_account = 0, global_account = 1 };
    enum screen_type { landscape = 0, potrait = 1 };

    // ---- editor data (the "xpromo_*" settings win when present) ----
    std::string account_is;   // a member of the account table
    int account_nature_is = global_account;
    int screen_type_is = landscape;
    int how_many_inst_games_have_to_fetch = 4;
    int total_inst_ads = 8;
    int total_native_ads = 5;
    int how_many_native_games_have_to_fetch = 5;  // nothing reads it

    // ---- computed ----
    std::string my_package_id;
    std::string account_name_is;
    std::string inst_images_account_string;
    std::string inst_links_account_string;
    std::string native_links_account_string;
    std::string native_images_account_string;
    int dummy_inst_var = 0;

    // Catalogue, used from index 1; a failed slot stays empty.
    std::vector<std::string> top_new_games_links;
    std::vector<std::string> inst_links;
    std::vector<Picture> Inst_images;
    std::vector<std::string> native_game_id;
    std::vector<std::string> native_game_id_part1;
    std::vector<std::string> native_game_id_part2;
    std::vector<std::string> native_links;
    std::vector<std::string> native_names;
    std::vector<Picture> native_images;

    // Shared with the house ads.
    static int inst_random_no;    // catalogue number of the interstitial picture asked for last
    static int inst_counter;      // interstitial pictures received
    static int native_random_no;  // native slot being fetched
    static int native_counter;    // native pictures received

    void awake() override;

    std::string get_inst_link(int temp) const;
    Picture get_inst_image(int temp) const;
    // A top-new-games link at a uniformly random index from 1 to its length - 1.
    std::string get_me_random_inst_link() const;
    // Asks for the next interstitial picture until enough have arrived.
    void check_more_inst_images();
    void check_more_native_images() {}

    void reassign_string();
    void make_strings();

    engine::Routine DownloadCountryInformation();
    engine::Routine DownloadNativeGameID();
    engine::Routine DownloadNativeLinks();
    engine::Routine DownloadNativeImage();
    engine::Routine DownloadTopNewGamesLinks();
    engine::Routine DownloadInstLinks();
    engine::Routine DownloadInstImage();

    // "scheme://host/" of a family ("" for neither); the native list of the
    // global family may be asked for over plain HTTP by setting.
    std::string root_of(int family, bool native_list = false) const;
};

}  // namespace game
