// Real peers on 127.0.0.1 for the tests that talk HTTP: a small server, and a port that refuses.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testnet {

// Binds a fresh loopback socket to a free port; returns that port, or 0.
inline int bindLoopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return 0;
    }
    return ntohs(addr.sin_port);
}

// A port that is bound but not listening, so connections to it are refused while this lives.
class RefusedPort {
  public:
    RefusedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)), port_(bindLoopback(fd_)) {}
    ~RefusedPort() { close(fd_); }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int port() const { return port_; }  // 0 when it could not be bound

  private:
    int fd_;
    int port_;
};

// Sends all of `response` (less if the client has gone) and closes the connection.
inline void reply(int fd, const std::string& response) {
    for (std::size_t sent = 0; sent < response.size();) {
        ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    close(fd);
}

// An HTTP server taking one connection at a time on its own thread. Each request's path goes to
// the handler, which answers the connection with reply() or holds it to answer later; what is
// still held when the server stops is closed, so no client is left hanging.
class LoopbackServer {
  public:
    using Handler = std::function<void(LoopbackServer&, int fd, const std::string& path)>;

    // With a `lifetime`, the server also stops by itself once that has passed.
    explicit LoopbackServer(Handler handler, std::chrono::milliseconds lifetime = {})
        : handler_(std::move(handler)), lifetime_(lifetime) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        port_ = bindLoopback(listen_);
        if (port_ == 0 || listen(listen_, 16) != 0 || pipe(stop_) != 0) {
            ADD_FAILURE() << "loopback server cannot listen";
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        if (thread_.joinable()) {
            (void)!write(stop_[1], "x", 1);
            thread_.join();
        }
        close(listen_);
        for (int fd : stop_) {
            if (fd >= 0) close(fd);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path = {}) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // From the handler: keeps the connection open and unanswered for now.
    void hold(int fd) { held_.push_back(fd); }
    // From the handler: hands back the held connections, to be answered.
    std::vector<int> release() { return std::exchange(held_, {}); }

  private:
    void serve() {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + lifetime_;
        for (;;) {
            int wait = -1;
            if (lifetime_.count() > 0) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) break;
                wait = int(left.count());
            }
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            const int ready = poll(fds, 2, wait);
            if (ready < 0 || (fds[1].revents & POLLIN)) break;
            if (ready == 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd >= 0) handler_(*this, fd, readPath(fd));
        }
        for (int fd : release()) close(fd);
    }

    // The path of the request line, once the head has come (empty when it does not).
    static std::string readPath(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, std::size_t(n));
        }
        auto start = request.find(' ');
        if (start == std::string::npos) return {};
        auto end = request.find(' ', start + 1);
        return request.substr(start + 1, end - start - 1);
    }

    Handler handler_;
    std::chrono::milliseconds lifetime_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testnet
