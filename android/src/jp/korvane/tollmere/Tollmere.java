// The game's activity: SDL's activity, which runs the native game, plus the two static methods
// the game calls over JNI (the API level, and opening a web page for the player).
package jp.korvane.tollmere;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import java.util.Locale;
import org.libsdl.app.SDLActivity;

public class Tollmere extends SDLActivity {
    // The activity on screen, for pages opened from the game's thread; null while there is none.
    private static volatile Tollmere current;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    // SDL itself, then the game (libtollmere.so, which holds SDL_main and the other libraries).
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "tollmere"};
    }

    // The back key: the game has no quit of its own and saves every step, so it goes to the
    // background where the player left it, as the home key does.
    @Override
    public void onBackPressed() {
        moveTaskToBack(true);
    }

    // The device's API level.
    public static int androidVersionCheck() {
        return Build.VERSION.SDK_INT;
    }

    // Opens a web page in the player's browser. Only http and https pages are opened: an
    // intent: or file: URL handed to the system could start anything.
    public static void originalAd(String url) {
        if (!isWebUrl(url)) return;
        final Tollmere activity = current;
        if (activity == null) return;
        final Intent intent = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
        intent.addCategory(Intent.CATEGORY_BROWSABLE);
        activity.runOnUiThread(
                new Runnable() {
                    @Override
                    public void run() {
                        try {
                            activity.startActivity(intent);
                        } catch (ActivityNotFoundException e) {
                            // No browser: nothing to open it with, and the game carries on.
                        }
                    }
                });
    }

    static boolean isWebUrl(String url) {
        if (url == null) return false;
        String lower = url.toLowerCase(Locale.ROOT);
        return lower.startsWith("http://") || lower.startsWith("https://");
    }
}
