// One JVM per test process, started with checked JNI on the class path the executable was built
// for. Everything the VM prints goes through a hook into takeOutput(). liveLocalRefs() counts the
// test thread's local references from the VM's own roots, since what checked JNI prints about
// them differs from one JDK build to the next (some print nothing at all).
#pragma once

#include <gtest/gtest.h>
#include <jni.h>
#include <jvmti.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace jvm {

inline std::mutex& outputMutex() {
    static std::mutex m;
    return m;
}
inline std::string& output() {
    static std::string s;
    return s;
}

extern "C" inline jint JNICALL collectOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(outputMutex());
    output() += buffer;
    return n;
}

inline JavaVM*& vm() {
    static JavaVM* v = nullptr;
    return v;
}
inline JNIEnv*& env() {
    static JNIEnv* e = nullptr;
    return e;
}
inline jvmtiEnv*& ti() {
    static jvmtiEnv* t = nullptr;
    return t;
}

// The tag the test thread's Thread object carries, so its references are told from the VM's own.
constexpr jlong kTestThreadTag = 0x70117;

extern "C" inline jint JNICALL countTestThreadLocal(jvmtiHeapReferenceKind kind,
                                                    const jvmtiHeapReferenceInfo* info, jlong,
                                                    jlong, jlong, jlong*, jlong*, jint,
                                                    void* count) {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info &&
        info->jni_local.thread_tag == kTestThreadTag) {
        ++*static_cast<int*>(count);
    }
    return 0;  // roots only: what they point at need not be walked
}

// The live local references of the test thread, in every frame it has pushed: JVM TI's walk of
// the heap reports each one as a JNI-local root. -1 when the walk fails.
inline int liveLocalRefs() {
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = &countTestThreadLocal;
    int count = 0;
    if (ti()->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) {
        return -1;
    }
    return count;
}

// What the VM has printed since the last call.
inline std::string takeOutput() {
    std::lock_guard lock(outputMutex());
    return std::exchange(output(), {});
}

class Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + JNI_TEST_CLASS_PATH;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-Xint"), nullptr},  // no compiler threads: a quick, quiet start
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collectOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* e = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm(), &e, &args), JNI_OK);
        env() = static_cast<JNIEnv*>(e);

        // Tagging objects is what lets the heap walk name the thread behind a root.
        void* t = nullptr;
        ASSERT_EQ(vm()->GetEnv(&t, JVMTI_VERSION_1_2), JNI_OK);
        ti() = static_cast<jvmtiEnv*>(t);
        jvmtiCapabilities wanted{};
        wanted.can_tag_objects = 1;
        ASSERT_EQ(ti()->AddCapabilities(&wanted), JVMTI_ERROR_NONE);
        jthread self = nullptr;
        ASSERT_EQ(ti()->GetCurrentThread(&self), JVMTI_ERROR_NONE);
        ASSERT_EQ(ti()->SetTag(self, kTestThreadTag), JVMTI_ERROR_NONE);
        env()->DeleteLocalRef(self);
        ASSERT_EQ(liveLocalRefs(), 0);
    }
    void TearDown() override {
        if (ti()) ti()->DisposeEnvironment();
        if (vm()) vm()->DestroyJavaVM();
        ti() = nullptr;
        vm() = nullptr;
        env() = nullptr;
    }
};

inline const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new Environment);
    return true;
}();

}  // namespace jvm
