package com.varnok.sniper;

import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

// SDL's activity; libmain.so (the project's CMake build) holds the game.
public class VarnokActivity extends SDLActivity {
    // The screen's cut-outs in pixels, for the game's safe area (app/android/android_main.cpp).
    private static native void nativeSafeInsets(int left, int top, int right, int bottom);

    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.P) return;  // no cut-outs reported before Android 9
        // Draw under the notch; the game keeps its controls out of it.
        getWindow().getAttributes().layoutInDisplayCutoutMode =
                WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
        getWindow().getDecorView().setOnApplyWindowInsetsListener((View v, WindowInsets insets) -> {
            DisplayCutout cut = insets.getDisplayCutout();
            // The native method exists once SDL has loaded libmain.so.
            if (!mBrokenLibraries) {
                if (cut == null) nativeSafeInsets(0, 0, 0, 0);
                else nativeSafeInsets(cut.getSafeInsetLeft(), cut.getSafeInsetTop(), cut.getSafeInsetRight(),
                                      cut.getSafeInsetBottom());
            }
            return v.onApplyWindowInsets(insets);
        });
    }
}
