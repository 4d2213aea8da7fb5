#pragma once
// What the house-ad components share: finding the catalogue on the ads object,
// telling this game's own store links apart, copying native slots, and
// showing a downloaded picture on a raw image.
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/ads/get_data_from_server.h"

namespace engine {
class RawImage;
}

namespace game::house_ads {

// The catalogue on the object tagged "ads_obj", or null.
Get_Data_From_Server* find_catalogue();
// Whether `o` sits under an ads object that gives way to one kept earlier.
bool on_duplicate_ads_object(engine::GameObject& o);
// Whether a store link promotes the running game itself.
bool is_own_link(std::string_view link);
// Copies each native slot from 1 that holds a picture (unless it promotes this
// game) into the three arrays, which grow to hold it.
void copy_native_slots(const Get_Data_From_Server& server, std::vector<Picture>& images,
                       std::vector<std::string>& names, std::vector<std::string>& links);
// Shows `picture` on `image`; none shows the image's own texture.
void show_picture(engine::RawImage* image, const Picture& picture);
template <class T>
const T& slot(const std::vector<T>& v, int i) {
    static const T empty{};
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : empty;
}

}  // namespace game::house_ads
