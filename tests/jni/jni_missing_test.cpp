// The bridge when the host method cannot be found: built once against a host class whose
// methods are near misses and once against a class path without the class.
#include <string>
#include <vector>

#include "game/ads/jni_bridge.h"
#include "jvm_fixture.h"
#include "platform/http_jni.h"
#include "platform/log.h"

class JniMissing : public ::testing::Test {
  protected:
    void SetUp() override {
        pf::setLogSink([](std::string_view) {});  // 2000 lines: watched, not printed
        listener_ = pf::addLogListener([this](std::string_view l) { lines_.emplace_back(l); });
    }
    void TearDown() override {
        pf::removeLogListener(listener_);
        pf::setLogSink(nullptr);
    }

    std::vector<std::string> lines_;
    int listener_ = 0;
};

TEST_F(JniMissing, CallsGiveZeroOrNothingAndLeaveNoException) {
    JNIEnv* env = jvm::env();
    const int before = jvm::liveLocalRefs();
    ASSERT_GE(before, 0);
    // A failed lookup gives back what it had too (the class, when only a method is missing).
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(androidVersionCheckJNIWith(env), 0);
        ASSERT_FALSE(env->ExceptionCheck());
        if (i < 10) {
            ASSERT_EQ(jvm::liveLocalRefs(), before) << "androidVersionCheck, call " << i;
        }
        originalAdJNIWith(env, "http://example.jp/ヒント");
        ASSERT_FALSE(env->ExceptionCheck());
        if (i < 10) {
            ASSERT_EQ(jvm::liveLocalRefs(), before) << "originalAd, call " << i;
        }
    }
    EXPECT_EQ(jvm::liveLocalRefs(), before);
    EXPECT_EQ(jvm::takeOutput().find("WARNING"), std::string::npos);

    // One log line per failed call, naming what was missing.
    ASSERT_EQ(lines_.size(), 2000u);
    EXPECT_NE(lines_[0].find("not found"), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[1].find("not found"), std::string::npos) << lines_[1];

    // The VM is still fit for use.
    jclass string = env->FindClass("java/lang/String");
    EXPECT_NE(string, nullptr);
    env->DeleteLocalRef(string);
}

// Without the host's HTTP class there is no Java transport (the client then fails each request,
// saying so), and no exception is left behind.
TEST_F(JniMissing, NoHttpTransportWithoutTheHostClass) {
    JNIEnv* env = jvm::env();
    EXPECT_EQ(pf::makeJavaHttpTransport(env), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("jp/korvane/tollmere/Http"), std::string::npos) << lines_.back();
}
