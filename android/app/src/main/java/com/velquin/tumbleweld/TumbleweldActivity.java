package com.velquin.tumbleweld;

import org.libsdl.app.SDLActivity;

// SDL's activity runs the game's SDL_main from libmain.so; this one only names the libraries it
// loads, in dependency order.
public class TumbleweldActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }
}
