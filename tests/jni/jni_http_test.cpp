// Android's HTTP transport, the host's Java class over JNI, on the desktop JVM: the client's own
// cases against a real server on 127.0.0.1, as the libcurl transport passes them.
#include "jvm_fixture.h"
#include "platform/http_jni.h"
#include "tests/support/http_cases.h"

namespace {

class JavaHttp : public ::testing::Test {
  protected:
    void SetUp() override {
        http.setTransportFactory([] { return pf::makeJavaHttpTransport(jvm::env()); });
    }
    void TearDown() override {
        http.shutdown();
        http.setTransportFactory(nullptr);
    }
    pf::HttpClient& http = pf::HttpClient::get();
    testnet::LoopbackServer server{httpcases::route};
};

TEST_F(JavaHttp, ResponsesReachTheirHandlersOnTheMainThread) {
    httpcases::expectResponses(http, server);
}

TEST_F(JavaHttp, ShutdownDropsPendingHandlersAndReleasesTargets) {
    httpcases::expectShutdownMidRequest(http, server);
}

}  // namespace
