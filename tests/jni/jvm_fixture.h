// One JVM per test process, started with checked JNI on the class path the executable was built
// for. Everything the VM prints goes through a hook into jvmOutput(), so tests can look for
// -Xcheck:jni's warnings.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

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
    }
    void TearDown() override {
        if (vm()) vm()->DestroyJavaVM();
        vm() = nullptr;
        env() = nullptr;
    }
};

inline const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new Environment);
    return true;
}();

}  // namespace jvm
