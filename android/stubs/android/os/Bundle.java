// A stand-in for Android's Bundle.
package android.os;

public class Bundle {}
