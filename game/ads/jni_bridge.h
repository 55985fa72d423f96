// The bridge calls over JNI to the Android host's class "jp/korvane/tollmere/Tollmere". The
// class and its methods are looked up on every call; a missing one is logged and the call gives
// 0 or does nothing, with no Java exception left pending.
#pragma once

#include <jni.h>

// The VM the calls run in (stored by JNI_OnLoad); null until then.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The API level from the host's static androidVersionCheck()I; 0 when it cannot be found.
int androidVersionCheckJNIWith(JNIEnv* env);
// Hands a UTF-8 URL to the host's static originalAd(String).
void originalAdJNIWith(JNIEnv* env, const char* url);
