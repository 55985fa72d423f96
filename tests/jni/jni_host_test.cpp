// The bridge against the game's own host class, on stand-ins for the Android classes it uses.
#include <string>
#include <utility>
#include <vector>

#include "game/ads/jni_bridge.h"
#include "jvm_fixture.h"

namespace {

constexpr const char* kHost = "jp/korvane/tollmere/Tollmere";

// Checked JNI wants every call into Java followed by a look for an exception; none may come.
void noException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "a Java exception";
    }
}

// Calls a method of the activity (any access; JNI does not check it).
void call(JNIEnv* env, jobject activity, const char* name, const char* signature) {
    jclass host = env->GetObjectClass(activity);
    env->CallVoidMethod(activity, env->GetMethodID(host, name, signature), nullptr);
    noException(env);
    env->DeleteLocalRef(host);
}

// The game's activity, created as Android would: constructed, then onCreate. A global reference.
jobject startActivity(JNIEnv* env) {
    jclass host = env->FindClass(kHost);
    jobject activity = env->NewObject(host, env->GetMethodID(host, "<init>", "()V"));
    env->DeleteLocalRef(host);
    call(env, activity, "onCreate", "(Landroid/os/Bundle;)V");
    jobject global = env->NewGlobalRef(activity);
    env->DeleteLocalRef(activity);
    return global;
}

struct Started {
    std::u16string action, data;
    std::vector<std::u16string> categories;
};

std::u16string text(JNIEnv* env, jobject object) {
    std::u16string out;
    if (!object) return out;
    jclass c = env->GetObjectClass(object);
    auto s = static_cast<jstring>(
        env->CallObjectMethod(object, env->GetMethodID(c, "toString", "()Ljava/lang/String;")));
    noException(env);
    out.resize(std::size_t(env->GetStringLength(s)));
    env->GetStringRegion(s, 0, jsize(out.size()), reinterpret_cast<jchar*>(out.data()));
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(c);
    return out;
}

// The intents the activity started since the last call (the stand-in Activity keeps them).
std::vector<Started> takeStarted(JNIEnv* env) {
    jclass activity = env->FindClass("android/app/Activity");
    jobject list = env->GetStaticObjectField(
        activity, env->GetStaticFieldID(activity, "started", "Ljava/util/List;"));
    jclass listClass = env->FindClass("java/util/List");
    jclass intentClass = env->FindClass("android/content/Intent");
    const jint n = env->CallIntMethod(list, env->GetMethodID(listClass, "size", "()I"));
    noException(env);
    std::vector<Started> out;
    for (jint i = 0; i < n; ++i) {
        jobject intent = env->CallObjectMethod(
            list, env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;"), i);
        noException(env);
        Started s;
        auto field = [&](const char* name, const char* type) {
            return env->GetObjectField(intent, env->GetFieldID(intentClass, name, type));
        };
        jobject action = field("action", "Ljava/lang/String;");
        jobject data = field("data", "Landroid/net/Uri;");
        jobject categories = field("categories", "Ljava/util/List;");
        s.action = text(env, action);
        s.data = text(env, data);
        const jint k = env->CallIntMethod(categories, env->GetMethodID(listClass, "size", "()I"));
        noException(env);
        for (jint j = 0; j < k; ++j) {
            jobject c = env->CallObjectMethod(
                categories, env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;"), j);
            noException(env);
            s.categories.push_back(text(env, c));
            env->DeleteLocalRef(c);
        }
        for (jobject o : {action, data, categories, intent}) env->DeleteLocalRef(o);
        out.push_back(std::move(s));
    }
    env->CallVoidMethod(list, env->GetMethodID(listClass, "clear", "()V"));
    noException(env);
    for (jobject o : {static_cast<jobject>(activity), list, static_cast<jobject>(listClass),
                      static_cast<jobject>(intentClass)}) {
        env->DeleteLocalRef(o);
    }
    return out;
}

// The pages opened, as the URLs the browser was given.
std::vector<std::u16string> takePages(JNIEnv* env) {
    std::vector<std::u16string> pages;
    for (const Started& s : takeStarted(env)) pages.push_back(s.data);
    return pages;
}

class JniHost : public ::testing::Test {
  protected:
    void SetUp() override {
        activity_ = startActivity(env_);
        takeStarted(env_);
    }
    void TearDown() override {
        call(env_, activity_, "onDestroy", "()V");
        env_->DeleteGlobalRef(activity_);
    }
    JNIEnv* env_ = jvm::env();
    jobject activity_ = nullptr;
};

}  // namespace

TEST_F(JniHost, ApiLevelComesFromTheHost) {
    JNIEnv* env = jvm::env();
    EXPECT_EQ(androidVersionCheckJNIWith(env), 23);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHost, PageUrlArrivesIntact) {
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
    for (const Case& c : cases) {
        originalAdJNIWith(env, c.utf8);
        EXPECT_FALSE(env->ExceptionCheck()) << c.utf8;
        EXPECT_EQ(takePages(env), std::vector<std::u16string>{c.java}) << c.utf8;
    }
    const std::string output = jvm::takeOutput();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

// Every call gives back each local reference it made, on every path: a game calls the bridge
// from a native thread whose frame lasts as long as the game, so one kept reference a call
// would add up to a table overflow. The count comes from the VM's own roots.
TEST_F(JniHost, CallsReleaseTheirLocalReferences) {
    JNIEnv* env = jvm::env();
    const int before = jvm::liveLocalRefs();
    ASSERT_GE(before, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(androidVersionCheckJNIWith(env), 23);
        ASSERT_EQ(jvm::liveLocalRefs(), before) << "androidVersionCheck, call " << i;
        originalAdJNIWith(env, "http://example.jp/ページ");
        ASSERT_EQ(jvm::liveLocalRefs(), before) << "originalAd, call " << i;
    }
    originalAdJNIWith(env, nullptr);
    EXPECT_EQ(jvm::liveLocalRefs(), before) << "originalAd without a URL";

    // The count sees a reference that is kept, in a pushed frame too.
    jclass kept = env->FindClass(kHost);
    EXPECT_EQ(jvm::liveLocalRefs(), before + 1);
    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    for (int i = 0; i < 10; ++i) env->FindClass(kHost);
    EXPECT_EQ(jvm::liveLocalRefs(), before + 11);
    env->PopLocalFrame(nullptr);
    env->DeleteLocalRef(kept);
    EXPECT_EQ(jvm::liveLocalRefs(), before);
}

// The host opens only web pages, in the browser; anything else the system could be handed
// (another app's intent, a file, script) is dropped, and so is every page once no activity is
// there to open it.
TEST_F(JniHost, OnlyWebPagesAreOpenedInTheBrowser) {
    struct Case {
        const char* url;
        std::u16string opened;  // empty: not opened
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/originalad/tollmere/android/ad1/",
         u"http://127.0.0.1:8080/originalad/tollmere/android/ad1/"},
        {"https://example.jp/ヒント/", u"https://example.jp/ヒント/"},
        {"HTTPS://EXAMPLE.JP/", u"HTTPS://EXAMPLE.JP/"},
        {"intent://scan/#Intent;scheme=zxing;package=com.example;end", u""},
        {"file:///data/data/jp.korvane.tollmere/files/save.db", u""},
        {"javascript:alert(1)", u""},
        {"content://contacts/people/1", u""},
        {"example.jp/", u""},
        {"", u""},
    };
    for (const auto& [url, opened] : cases) {
        originalAdJNIWith(env_, url);
        EXPECT_FALSE(env_->ExceptionCheck()) << url;
        const std::vector<Started> started = takeStarted(env_);
        if (opened.empty()) {
            EXPECT_TRUE(started.empty()) << url;
            continue;
        }
        ASSERT_EQ(started.size(), 1u) << url;
        EXPECT_EQ(started[0].action, u"android.intent.action.VIEW");
        EXPECT_EQ(started[0].categories,
                  std::vector<std::u16string>{u"android.intent.category.BROWSABLE"});
        EXPECT_EQ(started[0].data, opened);
    }
    call(env_, activity_, "onDestroy", "()V");
    originalAdJNIWith(env_, "http://example.jp/");
    EXPECT_TRUE(takeStarted(env_).empty());
    call(env_, activity_, "onCreate", "(Landroid/os/Bundle;)V");
}

// The back key leaves the game where it is and goes to the background.
TEST_F(JniHost, BackKeyMovesTheGameToTheBackground) {
    jclass activity = env_->FindClass("android/app/Activity");
    jfieldID moved = env_->GetStaticFieldID(activity, "movedToBack", "I");
    const jint before = env_->GetStaticIntField(activity, moved);
    call(env_, activity_, "onBackPressed", "()V");
    EXPECT_EQ(env_->GetStaticIntField(activity, moved), before + 1);
    env_->DeleteLocalRef(activity);
}
