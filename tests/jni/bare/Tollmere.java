// A host class whose methods are near misses: the right names, but one has the wrong signature
// and the other is not static. The bridge must find neither.
package jp.korvane.tollmere;

public class Tollmere {
    public static int adCalls;

    public static long androidVersionCheck() {
        return 23;
    }

    public void originalAd(String url) {
        adCalls++;
    }
}
