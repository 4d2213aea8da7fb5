/*
 * Gives the house-ad components one way to reach the kept catalogue and to take finished native
 * ads from it. Slot numbers stay the same on both sides, so a picture, its name and its link share
 * one index.
 */
#include "game/ads/house_ads.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/raw_image.h"
#include "game/ads/catalogue_text.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game::house_ads {

Get_Data_From_Server* find_catalogue() {
    return tagged_component<Get_Data_From_Server>(tags::ads_obj);
}

bool on_duplicate_ads_object(engine::GameObject& o) {
    auto& root = o.transform().root();
    // The root is compared, not `o` itself, so a component on a child object is judged by the ads
    // object above it.
    auto* first = engine::find_with_tag(tags::ads_obj);
    return root.tag() == tags::ads_obj && first && first != &root;
}

bool is_own_link(std::string_view link) {
    return catalogue::package_of(link) == engine::application().package_identifier();
}

void copy_native_slots(const Get_Data_From_Server& server, std::vector<Picture>& images,
                       std::vector<std::string>& names, std::vector<std::string>& links) {
    for (std::size_t i = 1; i < server.native_images.size(); ++i) {
        if (!server.native_images[i]) continue;
        const std::string& link = slot(server.native_links, static_cast<int>(i));
        if (is_own_link(link)) continue;
        // Each array grows separately and none shrinks. With pictures in slots 1 and 3 only, index
        // 3 is filled and index 2 keeps what it held.
        if (images.size() <= i) images.resize(i + 1);
        if (names.size() <= i) names.resize(i + 1);
        if (links.size() <= i) links.resize(i + 1);
        images[i] = server.native_images[i];
        links[i] = link;
        names[i] = slot(server.native_names, static_cast<int>(i));
    }
}

void show_picture(engine::RawImage* image, const Picture& picture) {
    if (!image) return;
    if (picture) image->set_texture(picture);
    else image->clear_runtime_texture();
}

}  // namespace game::house_ads
