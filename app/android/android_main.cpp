// The Android shell: SDL's Java activity (android/) loads libmain.so and calls
// main here on its own thread. The same run, window and lifecycle as the
// desktop, with content from the APK's assets, the profile in the app's
// internal storage, the whole screen in landscape and the back key trapped.
#include <SDL.h>
#include <jni.h>

#include <atomic>
#include <string>

#include "app/desktop_window.h"
#include "app/lifecycle.h"
#include "app/shell.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_content_reader.h"
#include "engine/ui/ui_system.h"

namespace {

// The cut-outs the activity reports (on its UI thread); the game thread takes
// them before its next frame.
std::atomic<int> g_insets[4];
std::atomic<bool> g_insets_changed{false};

void take_safe_insets(const app::Run& run) {
    if (!g_insets_changed.exchange(false) || run.safe_area_from_settings()) return;
    engine::Input::instance().set_safe_insets({g_insets[0].load(), g_insets[1].load(), g_insets[2].load(), g_insets[3].load()});
}

int run_android() {
    // Relative names are looked up among the APK's assets.
    engine::set_content_dir("");
    engine::set_content_reader(engine::make_sdl_content_reader());
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");

    app::Options options;
    options.android = true;
    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) {
        SDL_Log("varnok: no internal storage: %s", SDL_GetError());
        return 1;
    }
    options.profile = std::string(internal) + "/profile.db";
    // The models' pictures as ETC2 (assets/etc2, packed by scripts/android-build);
    // a model without its copy decodes its own picture.
    options.settings.emplace_back("compressed_textures", "etc2");

    app::DesktopWindow window;
    std::string error;
    if (!window.open(error, true)) {
        SDL_Log("varnok: %s", error.c_str());
        return 1;
    }
    engine::World world;
    app::Run run(options);
    if (!run.begin(world, error)) {
        SDL_Log("varnok: %s", error.c_str());
        return 1;
    }
    app::Lifecycle lifecycle(world, run.audio());
    app::FrameLoop loop;
    int code = window.run(world, *engine::UiSystem::current(), loop,
                          [&] {
                              take_safe_insets(run);
                              run.before_frame(world);
                          },
                          &lifecycle);
    run.end(world);
    return code;
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_varnok_sniper_VarnokActivity_nativeSafeInsets(JNIEnv*, jclass, jint left,
                                                                                       jint top, jint right,
                                                                                       jint bottom) {
    g_insets[0] = left;
    g_insets[1] = top;
    g_insets[2] = right;
    g_insets[3] = bottom;
    g_insets_changed = true;
}

// SDL.h turns this into SDL_main, the symbol the activity calls.
int main(int, char**) { return run_android(); }
