// A stand-in for Android's Build.VERSION. SDK_INT is not a compile-time constant (nor is the
// real one), so the host class reads it at run time: the property tollmere.sdk, else 23.
package android.os;

public class Build {
    public static class VERSION {
        public static final int SDK_INT = Integer.getInteger("tollmere.sdk", 23);
    }
}
