/*
 * Makes the two host calls on the JNIEnv the caller passes: the class is found, then the method,
 * then the call is made. A failed step or a throwing host method leaves a Java exception pending,
 * so it is cleared before other JNI work goes on, and the local references are deleted on the way
 * out. Text for the host is first re-encoded into the form the VM's string constructor expects.
 * The VM pointer is only held here, for callers that need to get a JNIEnv from it.
 */
#include <string>
#include <string_view>

#include "game/ads/jni_bridge.h"
#include "platform/log.h"

namespace {

constexpr const char* kHostClass = "jp/korvane/tollmere/Tollmere";

JavaVM* gVm = nullptr;

// A failed lookup leaves a Java exception pending; any further JNI call would be wrong.
void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// Writes one to three bytes and has no four-byte branch, so c must be below 0x10000; larger
// characters have to be split into surrogates first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// JNI takes "modified" UTF-8: the same as UTF-8 for every character of the Basic Multilingual
// Plane (all of our Japanese), but characters beyond it go as two 3-byte surrogates. Broken
// sequences become U+FFFD rather than reaching the VM.
std::string toModifiedUtf8(std::string_view in) {
    // Indexed by the number of continuation bytes. C0 80 decodes to 0, below kMin[1] = 0x80, and
    // is refused as an overlong form.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};  // shortest forms only
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        auto b = static_cast<unsigned char>(in[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // The last continuation byte must lie inside the input. Testing extra first also keeps -1
        // away from the shift and from the kMin index below.
        bool ok = extra >= 0 && i + std::size_t(extra) < in.size();
        char32_t c = ok ? char32_t(b & (0x7F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(in[i + std::size_t(k)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        ok = ok && c >= kMin[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!ok) {
            appendUtf8(out, 0xFFFD);
            // Only the lead byte is skipped, so a good character after a broken one survives: E3
            // 81 41 gives U+FFFD, U+FFFD, "A".
            ++i;
            continue;
        }
        i += std::size_t(extra) + 1;
        if (c >= 0x10000) {
            // U+1F600 becomes 0xF600 here, then D83D (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
            c -= 0x10000;
            appendUtf8(out, 0xD800 + (c >> 10));
            appendUtf8(out, 0xDC00 + (c & 0x3FF));
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    gVm = vm;
}
JavaVM* javaVM() {
    return gVm;
}

int androidVersionCheckJNIWith(JNIEnv* env) {
    jclass host = env->FindClass(kHostClass);
    if (!host) {
        clearException(env);
        pf::log("bridge: host class %s not found", kHostClass);
        return 0;
    }
    int level = 0;
    jmethodID method = env->GetStaticMethodID(host, "androidVersionCheck", "()I");
    if (!method) {
        clearException(env);
        pf::log("bridge: %s.androidVersionCheck()I not found", kHostClass);
    } else {
        level = env->CallStaticIntMethod(host, method);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            pf::log("bridge: %s.androidVersionCheck threw", kHostClass);
            // The result of a call that threw means nothing, so it is replaced by the failure
            // value.
            level = 0;
        }
    }
    // A natively attached thread has no Java frame whose return would free local references, so
    // they would pile up call after call.
    env->DeleteLocalRef(host);
    return level;
}

void originalAdJNIWith(JNIEnv* env, const char* url) {
    jclass host = env->FindClass(kHostClass);
    if (!host) {
        clearException(env);
        pf::log("bridge: host class %s not found", kHostClass);
        return;
    }
    jmethodID method = env->GetStaticMethodID(host, "originalAd", "(Ljava/lang/String;)V");
    if (!method) {
        clearException(env);
        pf::log("bridge: %s.originalAd(Ljava/lang/String;)V not found", kHostClass);
        env->DeleteLocalRef(host);
        return;
    }
    // A null URL goes as an empty string. The converted temporary lives until the end of this
    // statement, long enough for NewStringUTF to copy it.
    jstring page = env->NewStringUTF(toModifiedUtf8(url ? url : "").c_str());
    if (!page) {
        clearException(env);  // out of memory in the VM
        env->DeleteLocalRef(host);
        return;
    }
    env->CallStaticVoidMethod(host, method, page);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        pf::log("bridge: %s.originalAd threw", kHostClass);
    }
    env->DeleteLocalRef(page);
    env->DeleteLocalRef(host);
}
