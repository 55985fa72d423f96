// A stand-in for SDL's activity (SDL's android-project/ Java sources on a machine with the
// NDK): the members the host class overrides.
package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

public class SDLActivity extends Activity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {}

    @Override
    protected void onDestroy() {}

    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
