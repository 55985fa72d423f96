// The bridge against a host class that has both methods.
#include <string>
#include <vector>

#include "game/ads/jni_bridge.h"
#include "jvm_fixture.h"

namespace {

constexpr const char* kHost = "jp/korvane/tollmere/Tollmere";

// Reads a static field of the host class back (null string: absent).
std::u16string lastUrl(JNIEnv* env) {
    jclass host = env->FindClass(kHost);
    jfieldID field = env->GetStaticFieldID(host, "lastUrl", "Ljava/lang/String;");
    auto s = static_cast<jstring>(env->GetStaticObjectField(host, field));
    std::u16string out;
    if (s) {
        out.resize(std::size_t(env->GetStringLength(s)));
        env->GetStringRegion(s, 0, jsize(out.size()), reinterpret_cast<jchar*>(out.data()));
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(host);
    return out;
}

int adCalls(JNIEnv* env) {
    jclass host = env->FindClass(kHost);
    jint n = env->GetStaticIntField(host, env->GetStaticFieldID(host, "adCalls", "I"));
    env->DeleteLocalRef(host);
    return n;
}

}  // namespace

TEST(JniHost, ApiLevelComesFromTheHost) {
    JNIEnv* env = jvm::env();
    EXPECT_EQ(androidVersionCheckJNIWith(env), 23);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(JniHost, PageUrlArrivesIntact) {
    struct Case {
        const char* utf8;
        std::u16string java;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/originalad/tollmere/android/ad1/",
         u"http://127.0.0.1:8080/originalad/tollmere/android/ad1/"},
        {"http://example.jp/ヒント/鍵?部屋=四", u"http://example.jp/ヒント/鍵?部屋=四"},
        // Beyond the Basic Multilingual Plane: one surrogate pair on the Java side.
        {"http://example.jp/𠮷", u"http://example.jp/𠮷"},
        // A broken sequence reaches the host as a replacement character, never as bad JNI input.
        {"http://example.jp/\xE3\x81", u"http://example.jp/\uFFFD\uFFFD"},
    };
    JNIEnv* env = jvm::env();
    int before = adCalls(env);
    for (const Case& c : cases) {
        originalAdJNIWith(env, c.utf8);
        EXPECT_FALSE(env->ExceptionCheck()) << c.utf8;
        EXPECT_EQ(lastUrl(env), c.java) << c.utf8;
    }
    EXPECT_EQ(adCalls(env), before + int(cases.size()));
    EXPECT_EQ(jvm::takeOutput().find("WARNING"), std::string::npos);
}

// Checked JNI warns once the live local references of a frame pass what was planned for it
// (the frame's capacity plus a small margin). Ten thousand calls in a frame of four must never
// trip it; the second half shows the warning does come when references are kept.
TEST(JniHost, CallsReleaseTheirLocalReferences) {
    JNIEnv* env = jvm::env();
    jvm::takeOutput();
    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(androidVersionCheckJNIWith(env), 23);
        originalAdJNIWith(env, "http://example.jp/ページ");
    }
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(jvm::takeOutput().find("JNI local refs"), std::string::npos);

    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    for (int i = 0; i < 100; ++i) env->FindClass(kHost);  // kept on purpose
    env->PopLocalFrame(nullptr);
    EXPECT_NE(jvm::takeOutput().find("JNI local refs"), std::string::npos);
}
