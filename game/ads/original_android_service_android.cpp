// The bridge calls on Android: the JNI versions, run in the VM the library was loaded into.
#include <jni.h>

#include "game/ads/jni_bridge.h"
#include "game/ads/original_android_service.h"
#include "platform/jni_env.h"
#include "platform/log.h"

namespace {

// The frame loop runs on SDL's thread, which Java started and so attached; any other
// thread is attached here and stays attached for the life of the process.
JNIEnv* currentEnv() {
    JavaVM* vm = javaVM();
    if (!vm) {
        pf::log("bridge: no Java VM");
        return nullptr;
    }
    JNIEnv* env = pf::jniEnvOf(vm);
    if (!env) pf::log("bridge: cannot reach the Java VM");
    return env;
}

}  // namespace

extern "C" int androidVersionCheckJNI() {
    JNIEnv* env = currentEnv();
    return env ? androidVersionCheckJNIWith(env) : 0;
}

extern "C" void originalAdJNI(const char* url) {
    if (JNIEnv* env = currentEnv()) originalAdJNIWith(env, url);
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    setJavaVM(vm);
    return JNI_VERSION_1_6;
}
