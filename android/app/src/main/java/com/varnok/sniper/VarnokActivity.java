package com.varnok.sniper;

import org.libsdl.app.SDLActivity;

// SDL's activity; libmain.so (the project's CMake build) holds the game.
public class VarnokActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "main"};
    }
}
