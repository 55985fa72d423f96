#include "platform/http.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/pending_handlers.h"
#include "platform/ref.h"

namespace pf {

namespace {

// What the worker sees of a request: never the target or the handler, which belong to the
// main thread (a handler may hold references that must not be dropped on the worker).
struct Job {
    std::uint64_t id;
    std::string url;
};

struct Finished {
    std::uint64_t id;
    bool transferred;  // a response came back (any status)
    HttpResponse response;
};

bool schemeAllowed(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

// Stands in when no transport could be made: every request fails, saying why.
class NoTransport : public HttpTransport {
  public:
    bool begin(std::uint64_t, const std::string&, std::string* error) override {
        *error = "no HTTP transport";
        return false;
    }
    std::vector<Result> run(int) override { return {}; }
    bool busy() const override { return false; }
    void wake() override {}
    void abandon() override {}
};

}  // namespace

struct HttpClient::Impl {
    // Main thread only; a request's label is its tag.
    PendingHandlers<Handler> pending;

    // Shared with the worker, under mutex.
    mutable std::mutex mutex;
    std::condition_variable wake;  // work queued or stop asked
    std::condition_variable idle;  // nothing left in flight
    std::deque<Job> queue;
    std::vector<Finished> finished;
    std::size_t running = 0;
    bool stop = false;
    // Made on the main thread (libcurl's start-up keeps per-thread state that only the main
    // thread frees at exit; Java's classes are found from the main thread), used by the worker.
    std::unique_ptr<HttpTransport> transport;
    TransportFactory factory;
    std::thread worker;

    void start() {
        transport = factory ? factory() : makeDefaultHttpTransport();
        if (!transport) transport = std::make_unique<NoTransport>();
        worker = std::thread([this] { run(); });
    }

    void run() {
        for (;;) {
            std::deque<Job> jobs;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty() || transport->busy(); });
                if (stop) break;
                jobs.swap(queue);
                running += jobs.size();
            }
            for (Job& job : jobs) {
                std::string error;
                if (!transport->begin(job.id, job.url, &error)) {
                    Finished f{job.id, false, {}};
                    f.response.url = job.url;
                    f.response.error = error;
                    complete(std::move(f));
                    continue;
                }
                urls.emplace(job.id, std::move(job.url));
            }
            if (!transport->busy()) continue;
            // Returns when a transfer has something to say, a timeout of its own is due, or
            // get()/shutdown() wakes it.
            for (HttpTransport::Result& r : transport->run(1000)) {
                Finished f{r.id, r.transferred, {}};
                HttpResponse& out = f.response;
                out.code = r.code;
                if (r.transferred) {
                    out.succeeded = r.code >= 200 && r.code < 300;
                    if (!out.succeeded) out.error = "HTTP " + std::to_string(r.code);
                    out.body = std::move(r.body);
                } else {
                    out.error = std::move(r.error);
                }
                if (auto it = urls.find(r.id); it != urls.end()) {
                    out.url = std::move(it->second);
                    urls.erase(it);
                }
                complete(std::move(f));
            }
        }
        // Shutting down: whatever is still running is cut short and its handler dropped.
        transport->abandon();
        urls.clear();
    }

    void complete(Finished f) {
        std::lock_guard lock(mutex);
        --running;
        finished.push_back(std::move(f));
        if (queue.empty() && running == 0) idle.notify_all();
    }

    void wakeWorker() {
        wake.notify_one();
        if (transport) transport->wake();
    }

    std::size_t inFlightLocked() const { return queue.size() + running; }

    // The worker's: the URL of each transfer under way.
    std::unordered_map<std::uint64_t, std::string> urls;
};

HttpClient& HttpClient::get() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::get(const std::string& url, Ref* target, Handler handler, std::string tag) {
    Impl& impl = *impl_;
    pf::trace("http GET %s", url.c_str());
    const std::uint64_t id = impl.pending.add(target, std::move(handler), std::move(tag));
    std::lock_guard lock(impl.mutex);
    if (!schemeAllowed(url)) {
        Finished f{id, false, {}};
        f.response.url = url;
        f.response.error = "unsupported URL scheme";
        impl.finished.push_back(std::move(f));
        return;
    }
    if (!impl.worker.joinable()) impl.start();
    impl.queue.push_back(Job{id, url});
    impl.wakeWorker();
}

void HttpClient::dispatchResponses(bool wait) {
    Impl& impl = *impl_;
    std::vector<Finished> ready;
    {
        std::unique_lock lock(impl.mutex);
        if (wait) impl.idle.wait(lock, [&] { return impl.inFlightLocked() == 0; });
        ready.swap(impl.finished);
    }
    for (Finished& f : ready) {
        HttpResponse& r = f.response;
        if (f.transferred) {
            pf::trace("http %ld %s", r.code, r.url.c_str());
        } else {
            pf::trace("http failed %s: %s", r.url.c_str(), r.error.c_str());
        }
        auto p = impl.pending.take(f.id);
        if (!p) continue;
        r.tag = std::move(p->label);
        // Once the game has stopped on a fatal error, no answer acts on it.
        if (p->handler && !pf::fatalError()) p->handler(p->target, r);
        if (p->target) p->target->release();
    }
}

void HttpClient::setTransportFactory(TransportFactory factory) {
    impl_->factory = std::move(factory);
}

std::size_t HttpClient::inFlight() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->inFlightLocked();
}

void HttpClient::shutdown() {
    Impl& impl = *impl_;
    if (impl.worker.joinable()) {
        {
            std::lock_guard lock(impl.mutex);
            impl.stop = true;
            impl.queue.clear();
        }
        impl.wake.notify_one();
        impl.transport->interrupt();
        impl.worker.join();
        impl.transport.reset();
    }
    {
        std::lock_guard lock(impl.mutex);
        impl.finished.clear();
        impl.queue.clear();
        impl.running = 0;
        impl.stop = false;
    }
    impl.idle.notify_all();
    // Handlers are dropped; the targets they held go now, on this (the main) thread.
    impl.pending.dropAll();
}

}  // namespace pf
