#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/fatal.h"
#include "platform/library.h"
#include "platform/log.h"
#include "platform/pending_handlers.h"
#include "platform/ref.h"

namespace pf {

namespace {

// libcurl, opened before the first request, so a run that fetches nothing never maps it. Each
// function is named once: its member takes the type of the declaration in curl.h.
struct Curl {
    Library lib{"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};
#define TOLLMERE_CURL(name) \
    decltype(&::curl_##name) name = lib.function<decltype(&::curl_##name)>("curl_" #name)
    TOLLMERE_CURL(global_init);
    TOLLMERE_CURL(easy_init);
    TOLLMERE_CURL(easy_cleanup);
    TOLLMERE_CURL(easy_setopt);
    TOLLMERE_CURL(easy_getinfo);
    TOLLMERE_CURL(easy_strerror);
    TOLLMERE_CURL(multi_init);
    TOLLMERE_CURL(multi_cleanup);
    TOLLMERE_CURL(multi_add_handle);
    TOLLMERE_CURL(multi_remove_handle);
    TOLLMERE_CURL(multi_perform);
    TOLLMERE_CURL(multi_poll);
    TOLLMERE_CURL(multi_info_read);
    TOLLMERE_CURL(multi_wakeup);
#undef TOLLMERE_CURL
    const bool started = lib.ok() && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

    bool ok() const {
        return started;
    }
    std::string error() const {
        return lib.ok() ? "libcurl did not start" : lib.error();
    }
};

// Opened and started once, on the main thread.
const Curl& curl() {
    static const Curl c;
    return c;
}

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

struct Body {
    std::vector<char> bytes;
    bool overLimit = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    std::size_t n = size * count;
    if (body->bytes.size() + n > HttpClient::kMaxBody) {
        body->overLimit = true;
        return 0;  // aborts the transfer
    }
    body->bytes.insert(body->bytes.end(), data, data + n);
    return n;
}

// One transfer on the worker's multi handle.
struct Transfer {
    Job job;
    Body body;
    char errors[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;

    explicit Transfer(Job j) : job(std::move(j)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl().easy_cleanup(easy);
    }

    bool setUp() {
        easy = curl().easy_init();
        if (!easy) return false;
        curl().easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, HttpClient::kConnectTimeoutSeconds);
        curl().easy_setopt(easy, CURLOPT_TIMEOUT, HttpClient::kTimeoutSeconds);
        // Refuses an announced oversized body before reading it; writeBody catches the rest.
        curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(HttpClient::kMaxBody));
        curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl().easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
        curl().easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    Finished finish(CURLcode rc) {
        Finished out{job.id, false, {}};
        HttpResponse& r = out.response;
        r.url = job.url;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.code);
        if (rc == CURLE_OK) {
            out.transferred = true;
            r.succeeded = r.code >= 200 && r.code < 300;
            if (!r.succeeded) r.error = "HTTP " + std::to_string(r.code);
            r.body = std::move(body.bytes);
        } else if (body.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
            r.error = "body over limit";
        } else {
            r.error = errors[0] ? errors : curl().easy_strerror(rc);
        }
        return out;
    }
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
    CURLM* multi = nullptr;  // the worker's; curl_multi_wakeup may be called from any thread
    std::string noMulti;     // why there is none
    std::thread worker;

    // On the main thread: libcurl's start-up keeps per-thread state that only the main thread
    // frees at exit.
    void start() {
        multi = curl().ok() ? curl().multi_init() : nullptr;
        if (!multi) noMulti = curl().ok() ? "cannot start the request" : curl().error();
        worker = std::thread([this] { run(); });
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<Job> jobs;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty() || !active.empty(); });
                if (stop) break;
                jobs.swap(queue);
                running += jobs.size();
            }
            for (Job& job : jobs) {
                auto t = std::make_unique<Transfer>(std::move(job));
                if (!multi || !t->setUp() || curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
                    Finished f{t->job.id, false, {}};
                    f.response.url = t->job.url;
                    f.response.error = multi ? "cannot start the request" : noMulti;
                    complete(std::move(f));
                    continue;
                }
                active.push_back(std::move(t));
            }
            if (active.empty()) continue;
            int still = 0;
            curl().multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl().multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                CURLcode rc = msg->data.result;
                curl().multi_remove_handle(multi, easy);
                auto it = std::find_if(active.begin(), active.end(),
                                       [easy](const auto& t) { return t->easy == easy; });
                if (it == active.end()) continue;
                complete((*it)->finish(rc));
                active.erase(it);
            }
            // Sleeps until a socket is ready, a timeout of curl's is due, or get()/shutdown()
            // wakes it.
            if (!active.empty()) curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: whatever is still running is cut short and its handler dropped.
        for (auto& t : active) curl().multi_remove_handle(multi, t->easy);
    }

    void complete(Finished f) {
        std::lock_guard lock(mutex);
        --running;
        finished.push_back(std::move(f));
        if (queue.empty() && running == 0) idle.notify_all();
    }

    void wakeWorker() {
        wake.notify_one();
        if (multi) curl().multi_wakeup(multi);
    }

    std::size_t inFlightLocked() const { return queue.size() + running; }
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
        impl.wakeWorker();
        impl.worker.join();
        if (impl.multi) curl().multi_cleanup(impl.multi);
        impl.multi = nullptr;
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
