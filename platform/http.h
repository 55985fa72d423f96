// HTTP GET on a worker thread, carried by a transport: libcurl on the desktop, the Java side's
// HTTP on Android. The response handler runs on the main thread in a later frame. A request
// retains its target until its handler has run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class Ref;

struct HttpResponse {
    bool succeeded = false;  // transfer done and status 2xx
    long code = 0;           // HTTP status, 0 when none was received
    std::string error;       // empty on success
    std::vector<char> body;
    std::string url;
    std::string tag;
};

// What carries the client's requests. The client makes one on the main thread when the first
// request goes out; every call but wake() and interrupt() then comes on its worker thread.
class HttpTransport {
  public:
    struct Result {
        std::uint64_t id = 0;
        bool transferred = false;  // a response came back (any status)
        long code = 0;
        std::string error;  // when not transferred
        std::vector<char> body;
    };
    virtual ~HttpTransport() = default;
    // Begins a GET of an http(s) URL; false, with why in *error, when it cannot start.
    virtual bool begin(std::uint64_t id, const std::string& url, std::string* error) = 0;
    // Moves the transfers along for at most about ms milliseconds (less once wake() is called)
    // and gives those that finished.
    virtual std::vector<Result> run(int ms) = 0;
    // Whether a transfer has begun and not yet finished.
    virtual bool busy() const = 0;
    // Any thread: a run() in progress returns soon.
    virtual void wake() = 0;
    // Main thread, at shutdown: a run() in progress returns at once, cutting a transfer short.
    virtual void interrupt() { wake(); }
    // At shutdown, after the last run(): drops whatever is still under way.
    virtual void abandon() = 0;
};

// libcurl (http_curl_desktop.cpp) on the desktop, the Java side (http_android.cpp) on Android.
std::unique_ptr<HttpTransport> makeDefaultHttpTransport();

class HttpClient {
  public:
    using Handler = std::function<void(Ref* target, const HttpResponse& response)>;
    static HttpClient& get();

    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTimeoutSeconds = 30;
    static constexpr std::size_t kMaxBody = 8u << 20;

    // Sends a GET. Only http and https URLs; anything else fails (in a later frame, like any
    // failure). target may be null.
    void get(const std::string& url, Ref* target, Handler handler, std::string tag = {});
    // Called by the director every frame on the main thread: runs the handlers of finished
    // requests. With wait set, first waits until every request in flight has finished, so a
    // virtual-clock run sees each response in the frame after its request.
    void dispatchResponses(bool wait);
    void setWaitForResponses(bool wait) { waitForResponses_ = wait; }
    bool waitsForResponses() const { return waitForResponses_; }
    std::size_t inFlight() const;
    // Stops the worker after the requests in flight; their handlers are dropped.
    void shutdown();
    // Where the transports of later requests come from (tests, hosts); null for the default.
    // Takes effect after shutdown() or before the first request.
    using TransportFactory = std::function<std::unique_ptr<HttpTransport>()>;
    void setTransportFactory(TransportFactory factory);

    HttpClient();
    ~HttpClient();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool waitForResponses_ = false;
};

}  // namespace pf
