#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/ref.h"

namespace {

constexpr std::size_t kLimit = pf::HttpClient::kMaxBody;

// A one-connection-at-a-time HTTP server on 127.0.0.1 with a few fixed routes.
class TestServer {
  public:
    TestServer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            listen(listen_, 16) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
            pipe(stop_) != 0) {
            ADD_FAILURE() << "test server cannot listen";
            return;
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TestServer() {
        if (thread_.joinable()) {
            (void)!write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : held_) close(fd);
        close(listen_);
        close(stop_[0]);
        close(stop_[1]);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void serve() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd >= 0) respond(fd);
        }
    }

    void respond(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, std::size_t(n));
        }
        auto start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/hang") {
            held_.push_back(fd);  // answered never; closed when the server goes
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
        std::string out = head + "\r\n" + body;
        for (std::size_t sent = 0; sent < out.size();) {
            ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;  // the client gave up
            sent += std::size_t(n);
        }
        close(fd);
    }

    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::vector<int> held_;
};

struct Target : pf::Ref {};

class HttpTest : public ::testing::Test {
  protected:
    void TearDown() override { pf::HttpClient::get().shutdown(); }
    pf::HttpClient& http = pf::HttpClient::get();
    TestServer server;
};

TEST_F(HttpTest, ResponsesReachTheirHandlersOnTheMainThread) {
    // A port that is bound but not listening refuses connections.
    int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&addr), len), 0);
    getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ok";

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
    close(closed);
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

TEST_F(HttpTest, TargetIsRetainedUntilItsHandlerRan) {
    auto* target = new Target;
    int seen = 0;
    http.get(server.url("/ok"), target, [&](pf::Ref* t, const pf::HttpResponse& r) {
        EXPECT_EQ(t, target);
        EXPECT_TRUE(r.succeeded);
        seen = t->referenceCount();
    });
    EXPECT_EQ(target->referenceCount(), 2);
    http.dispatchResponses(true);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(target->referenceCount(), 1);
    target->release();
}

TEST_F(HttpTest, ShutdownDropsPendingHandlersAndReleasesTargets) {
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
