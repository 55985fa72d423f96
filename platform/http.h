// HTTP GET on a libcurl worker thread; the response handler runs on the main thread in a later
// frame. A request retains its target until its handler has run.
#pragma once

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

    HttpClient();
    ~HttpClient();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool waitForResponses_ = false;
};

}  // namespace pf
