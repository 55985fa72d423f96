// The calling thread's JNIEnv, for the JNI code of Android (and of the desktop JVM tests).
#pragma once

#include <jni.h>

namespace pf {

// The env of this thread, attaching it to the VM when the VM does not know it yet (*attached is
// then set, when given: the thread detaches before it ends). Null when the VM cannot be
// reached. Any thread.
inline JNIEnv* jniEnvOf(JavaVM* vm, bool* attached = nullptr) {
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
#if defined(__ANDROID__)
        rc = vm->AttachCurrentThread(&env, nullptr);  // the NDK's jni.h takes JNIEnv**
#else
        rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        if (rc == JNI_OK && attached) *attached = true;
    }
    return rc == JNI_OK ? env : nullptr;
}

}  // namespace pf
