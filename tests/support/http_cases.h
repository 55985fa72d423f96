// What every HTTP transport must do, as cases against a real server on 127.0.0.1: the client's
// tests run them on libcurl (tests/platform), the bridge tests on the Java side (tests/jni).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "platform/ref.h"
#include "tests/support/loopback_server.h"

namespace httpcases {

constexpr std::size_t kLimit = pf::HttpClient::kMaxBody;

// The routes the client is tried against; "/hang" is held and never answered.
inline void route(testnet::LoopbackServer& server, int fd, const std::string& path) {
    if (path == "/hang") {
        server.hold(fd);
        return;
    }
    std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    std::string body;
    bool announceLength = true;
    if (path == "/ok") {
        body = "hello tollmere";
    } else if (path == "/exact") {
        body.assign(kLimit, 'e');
    } else if (path == "/big") {
        body.assign(kLimit + 1, 'b');
    } else if (path == "/big-unannounced") {
        body.assign(kLimit + 1, 'u');
        announceLength = false;
    } else if (path == "/moved") {
        head = "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /ok\r\n";
    } else {
        head = "HTTP/1.1 404 Not Found\r\nConnection: close\r\n";
        body = "no such page";
    }
    if (announceLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    testnet::reply(fd, head + "\r\n" + body);
}

struct Target : pf::Ref {};

// Statuses, bodies at and over the limit, a redirect left alone, a refused port, and schemes
// that are not the web's: each response reaches its handler once, on the main thread.
inline void expectResponses(pf::HttpClient& http, testnet::LoopbackServer& server) {
    const testnet::RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/ok";

    struct Case {
        std::string url;
        bool succeeded;
        long code;
        std::string error;  // a part of the error text
        std::size_t bodySize;
    };
    std::vector<Case> cases = {
        {server.url("/ok"), true, 200, "", 14},
        {server.url("/exact"), true, 200, "", kLimit},
        {server.url("/missing"), false, 404, "HTTP 404", 12},
        {server.url("/moved"), false, 302, "HTTP 302", 0},
        {server.url("/big"), false, 200, "body over limit", 0},
        {server.url("/big-unannounced"), false, 200, "body over limit", 0},
        {refused, false, 0, "onnect", 0},
        {"ftp://127.0.0.1/file", false, 0, "scheme", 0},
        {"file:///etc/hostname", false, 0, "scheme", 0},
    };
    std::map<std::string, pf::HttpResponse> got;
    std::map<std::string, int> calls;
    const auto mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        http.get(
            c.url, nullptr,
            [&](pf::Ref*, const pf::HttpResponse& r) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                got[r.tag] = r;
                ++calls[r.tag];
            },
            c.url);
    }
    EXPECT_TRUE(got.empty()) << "handlers run only when responses are dispatched";
    http.dispatchResponses(true);
    EXPECT_EQ(http.inFlight(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_EQ(calls[c.url], 1);
        const pf::HttpResponse& r = got[c.url];
        EXPECT_EQ(r.url, c.url);
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.code, c.code);
        if (c.error.empty()) {
            EXPECT_EQ(r.error, "");
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
        EXPECT_EQ(r.body.size(), c.bodySize);
    }
    EXPECT_EQ(std::string(got[server.url("/ok")].body.data(), 14), "hello tollmere");
}

// Shutting down with a request held by the server drops its handler, releases its target and
// returns at once; the client starts again on the next request.
inline void expectShutdownMidRequest(pf::HttpClient& http, testnet::LoopbackServer& server) {
    auto* target = new Target;
    bool ran = false;
    http.get(server.url("/hang"), target, [&](pf::Ref*, const pf::HttpResponse&) { ran = true; });
    EXPECT_EQ(http.inFlight(), 1u);
    http.shutdown();
    EXPECT_EQ(http.inFlight(), 0u);
    http.dispatchResponses(false);
    EXPECT_FALSE(ran);
    EXPECT_EQ(target->referenceCount(), 1);
    target->release();

    // The client starts again on the next request.
    bool ok = false;
    http.get(server.url("/ok"), nullptr,
             [&](pf::Ref*, const pf::HttpResponse& r) { ok = r.succeeded; });
    http.dispatchResponses(true);
    EXPECT_TRUE(ok);
}

}  // namespace httpcases
