// A stand-in for Android's Activity with just what the host class uses, so the class compiles
// and runs on a desktop JVM. Pages started are kept where the bridge tests read them back.
package android.app;

import android.content.Intent;
import android.os.Bundle;
import java.util.ArrayList;
import java.util.List;

public class Activity {
    public static final List<Intent> started = new ArrayList<>();
    public static int movedToBack;

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public void onBackPressed() {}

    public boolean moveTaskToBack(boolean nonRoot) {
        movedToBack++;
        return true;
    }

    public void runOnUiThread(Runnable action) {
        action.run();
    }

    public void startActivity(Intent intent) {
        synchronized (started) {
            started.add(intent);
        }
    }
}
