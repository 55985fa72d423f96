// The desktop's HTTP transport: libcurl's multi interface, on the client's worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/http.h"
#include "platform/library.h"

namespace pf {

namespace {

// libcurl, opened before the first request, so a run that fetches nothing never maps it. Each
// function is named once: its member takes the type of the declaration in curl.h.
struct Curl {
    // Declared first because members start in declaration order: each pointer below is looked up
    // in lib, and started calls through one of them.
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

struct Body {
    std::vector<char> bytes;
    bool overLimit = false;
};

// libcurl hands over the body piece by piece; user is the Body given as CURLOPT_WRITEDATA.
// Returning less than the piece's length makes libcurl end the transfer with an error.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    std::size_t n = size * count;
    // Tested before the insert, so bytes never grows past kMaxBody. With 8388600 bytes held, a
    // piece of 8 still fits (8388608), one of 9 is refused.
    if (body->bytes.size() + n > HttpClient::kMaxBody) {
        body->overLimit = true;
        return 0;  // aborts the transfer
    }
    body->bytes.insert(body->bytes.end(), data, data + n);
    return n;
}

// One transfer on the worker's multi handle.
struct Transfer {
    std::uint64_t id;
    std::string url;
    Body body;
    char errors[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;

    Transfer(std::uint64_t i, std::string u) : id(i), url(std::move(u)) {}
    // libcurl keeps the addresses of body and errors, so a Transfer must stay where it was made;
    // active_ moves only the unique_ptr to it.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The handle must be off the multi handle by now: run() and abandon() remove it first, and a
    // begin() that failed never added it.
    ~Transfer() {
        if (easy) curl().easy_cleanup(easy);
    }

    bool setUp() {
        easy = curl().easy_init();
        if (!easy) return false;
        curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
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

    // The status is read before the outcome is judged, so a transfer that broke off after its
    // headers still reports its code; without a response it stays 0.
    HttpTransport::Result finish(CURLcode rc) {
        HttpTransport::Result r;
        r.id = id;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.code);
        if (rc == CURLE_OK) {
            r.transferred = true;
            r.body = std::move(body.bytes);
        } else if (body.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
            // Two ways lead here: writeBody refused a piece, which libcurl reports as a plain
            // write error, or the announced length was already too large.
            r.error = "body over limit";
        } else {
            r.error = errors[0] ? errors : curl().easy_strerror(rc);
        }
        return r;
    }
};

class CurlTransport : public HttpTransport {
  public:
    // On the main thread: libcurl starts there.
    CurlTransport() {
        multi_ = curl().ok() ? curl().multi_init() : nullptr;
        if (!multi_) noMulti_ = curl().ok() ? "cannot start the request" : curl().error();
    }
    ~CurlTransport() override {
        // Transfers must leave the multi handle before it is destroyed; active_ itself is
        // destroyed after this body, too late for that.
        abandon();
        if (multi_) curl().multi_cleanup(multi_);
    }

    bool begin(std::uint64_t id, const std::string& url, std::string* error) override {
        auto t = std::make_unique<Transfer>(id, url);
        // The order matters: without multi_ no libcurl function is called, and a handle is added
        // only once set up. On failure t goes out of scope and frees its handle.
        if (!multi_ || !t->setUp() || curl().multi_add_handle(multi_, t->easy) != CURLM_OK) {
            *error = multi_ ? "cannot start the request" : noMulti_;
            return false;
        }
        active_.push_back(std::move(t));
        return true;
    }

    std::vector<Result> run(int ms) override {
        std::vector<Result> done;
        int still = 0;
        curl().multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied now, since msg is no longer valid once the handle is removed.
            CURLcode rc = msg->data.result;
            curl().multi_remove_handle(multi_, easy);
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == active_.end()) continue;
            done.push_back((*it)->finish(rc));
            active_.erase(it);
        }
        // Sleeps until a socket is ready, a timeout of curl's is due, or wake() is called.
        if (!active_.empty()) curl().multi_poll(multi_, nullptr, 0, ms, nullptr);
        return done;
    }

    bool busy() const override { return !active_.empty(); }

    // curl_multi_wakeup may be called from any thread.
    void wake() override {
        // A wake-up sent while no poll is running is kept by libcurl and ends the next one at
        // once.
        if (multi_) curl().multi_wakeup(multi_);
    }

    // With nothing active this makes no libcurl call, so the destructor may repeat it, even when
    // there is no multi_.
    void abandon() override {
        for (auto& t : active_) curl().multi_remove_handle(multi_, t->easy);
        active_.clear();
    }

  private:
    CURLM* multi_ = nullptr;
    std::string noMulti_;  // why there is none
    std::vector<std::unique_ptr<Transfer>> active_;
};

}  // namespace

// Not null even when libcurl is missing: each begin() then fails with the reason kept in noMulti_.
std::unique_ptr<HttpTransport> makeDefaultHttpTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace pf
