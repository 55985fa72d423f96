/*
 * Runs the HTTP client against a loopback server that each test creates for itself. A request is
 * started with get(), and its handler runs when dispatchResponses() is called, so a test
 * dispatches first and checks afterwards. The client is one shared instance, so the fixture shuts
 * it down after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "tests/support/http_cases.h"

namespace {

using httpcases::Target;

class HttpTest : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the client stops while the server still
    // exists.
    void TearDown() override { pf::HttpClient::get().shutdown(); }
    pf::HttpClient& http = pf::HttpClient::get();
    testnet::LoopbackServer server{httpcases::route};
};

TEST_F(HttpTest, ResponsesReachTheirHandlersOnTheMainThread) {
    httpcases::expectResponses(http, server);
}

TEST_F(HttpTest, TargetIsRetainedUntilItsHandlerRan) {
    auto* target = new Target;
    int seen = 0;
    http.get(server.url("/ok"), target, [&](pf::Ref* t, const pf::HttpResponse& r) {
        EXPECT_EQ(t, target);
        EXPECT_TRUE(r.succeeded);
        seen = t->referenceCount();
    });
    // One reference comes from new, the other belongs to the pending request, which still holds it
    // while the handler runs.
    EXPECT_EQ(target->referenceCount(), 2);
    http.dispatchResponses(true);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(target->referenceCount(), 1);
    target->release();
}

TEST_F(HttpTest, ShutdownDropsPendingHandlersAndReleasesTargets) {
    httpcases::expectShutdownMidRequest(http, server);
}

TEST_F(HttpTest, RequestsAndResponsesAreTraced) {
    std::vector<std::string> lines;
    int id = pf::addLogListener([&](std::string_view l) { lines.emplace_back(l); });
    pf::setTracing(true);
    auto ignore = [](pf::Ref*, const pf::HttpResponse&) {};
    http.get(server.url("/ok"), nullptr, ignore);
    http.dispatchResponses(true);
    http.get(server.url("/missing"), nullptr, ignore);
    http.dispatchResponses(true);
    http.get("gopher://x/", nullptr, ignore);
    http.dispatchResponses(true);
    pf::setTracing(false);
    // The listener writes to a local vector, so it must go before the test returns.
    pf::removeLogListener(id);
    std::vector<std::string> want = {
        "trace: http GET " + server.url("/ok"),
        "trace: http 200 " + server.url("/ok"),
        "trace: http GET " + server.url("/missing"),
        "trace: http 404 " + server.url("/missing"),
        "trace: http GET gopher://x/",
        "trace: http failed gopher://x/: unsupported URL scheme",
    };
    EXPECT_EQ(lines, want);
}

}  // namespace
