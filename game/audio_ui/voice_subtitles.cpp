/*
 * Keeps a short list of subtitle lines, oldest first, each with the time it expires.
 * `show_subtitle` adds a line and `update` drops the expired ones; both then call `refresh`, which
 * rebuilds the label and hides the panel when the list is empty.
 */
#include "game/audio_ui/voice_subtitles.h"

#include <algorithm>

#include "engine/audio/clip_library.h"
#include "engine/core/world.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/shared/profile_keys.h"

namespace game {

bool subtitles_enabled() { return profile::get(profile::subtitles, *profile::subtitles.first_run) != 0; }

void voice_subtitles::start() {
    lines_.clear();
    refresh();
}

void voice_subtitles::show_subtitle(std::string clip) {
    auto* manager = Language_Changer_Manager::Instance();
    std::string key = key_of(clip);
    // A clip whose key has no text gets no subtitle.
    if (!subtitles_enabled() || !manager || !manager->has_text(key)) return;
    // Lines sound in real time, so they are shown in real time too.
    double now = engine::world().time().realtime_since_startup;
    // An unknown clip counts as 0 s long, so its line stays for `linger` alone.
    float length = engine::ClipLibrary::instance().get(clip) ? engine::ClipLibrary::instance().get(clip)->length() : 0.f;
    lines_.push_back({manager->GetText(key), now + length + linger});
    // The oldest line makes room for the new one; a `max_lines` of 0 or less still leaves one
    // line.
    if (static_cast<int>(lines_.size()) > std::max(1, max_lines)) lines_.erase(lines_.begin());
    refresh();
}

void voice_subtitles::update() {
    if (lines_.empty()) return;
    double now = engine::world().time().realtime_since_startup;
    auto gone = std::remove_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.until <= now; });
    // The label is rebuilt only when a line has expired.
    if (gone == lines_.end()) return;
    lines_.erase(gone, lines_.end());
    refresh();
}

void voice_subtitles::refresh() {
    std::string text;
    for (const Line& l : lines_) text += (text.empty() ? "" : "\n") + l.text;
    if (label) label->text = text;
    if (panel) panel->set_active(!lines_.empty());
}

VARNOK_REGISTER(voice_subtitles) {
    reg.field("panel", &voice_subtitles::panel)
        .field("label", &voice_subtitles::label)
        .field("linger", &voice_subtitles::linger)
        .field("max_lines", &voice_subtitles::max_lines)
        .handler("show_subtitle", &voice_subtitles::show_subtitle);
}

}  // namespace game
