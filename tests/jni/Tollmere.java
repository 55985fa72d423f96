// A stand-in for the Android host activity: the two static methods the game calls, with the
// last page request kept where the tests can read it back.
package jp.korvane.tollmere;

public class Tollmere {
    public static String lastUrl;
    public static int adCalls;

    public static int androidVersionCheck() {
        return 23;
    }

    public static void originalAd(String url) {
        lastUrl = url;
        adCalls++;
    }
}
