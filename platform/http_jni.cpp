// The Java side's HTTP as a transport: HttpURLConnection, which Android and every desktop JVM
// have, so the same class is tested on the desktop. The worker thread attaches itself to the VM
// for its requests and detaches when the client stops.
#include "platform/http_jni.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "platform/jni_env.h"
#include "platform/log.h"

namespace pf {

namespace {

constexpr const char* kHttpClass = "jp/korvane/tollmere/Http";
constexpr const char* kResponseClass = "jp/korvane/tollmere/Http$Response";

class JavaTransport : public HttpTransport {
  public:
    bool init(JNIEnv* env) {
        env->GetJavaVM(&vm_);
        jclass http = env->FindClass(kHttpClass);
        // Looked up only if the first class was found, because a failed lookup leaves an exception
        // pending and few JNI calls may be made then.
        jclass response = http ? env->FindClass(kResponseClass) : nullptr;
        if (!http || !response) {
            if (env->ExceptionCheck()) env->ExceptionClear();
            pf::log("http: the host has no class %s", http ? kResponseClass : kHttpClass);
            if (http) env->DeleteLocalRef(http);
            return false;
        }
        // The worker uses the class later, and a local reference is valid just on this thread
        // until the native call returns, so a global one is kept.
        http_ = static_cast<jclass>(env->NewGlobalRef(http));
        get_ = env->GetStaticMethodID(http, "get",
                                      "(Ljava/lang/String;III)Ljp/korvane/tollmere/Http$Response;");
        // From here each lookup depends on the one before, so error_ alone tells whether all were
        // found: without the field code, body_ and error_ stay null too.
        cancel_ = get_ ? env->GetStaticMethodID(http, "cancel", "()V") : nullptr;
        code_ = cancel_ ? env->GetFieldID(response, "code", "I") : nullptr;
        body_ = code_ ? env->GetFieldID(response, "body", "[B") : nullptr;
        error_ = body_ ? env->GetFieldID(response, "error", "Ljava/lang/String;") : nullptr;
        env->DeleteLocalRef(response);
        env->DeleteLocalRef(http);
        if (!error_) {
            if (env->ExceptionCheck()) env->ExceptionClear();
            pf::log("http: %s lacks get, cancel or a field of its response", kHttpClass);
            return false;
        }
        return true;
    }

    ~JavaTransport() override {
        if (JNIEnv* env = http_ ? jniEnvOf(vm_, nullptr) : nullptr) env->DeleteGlobalRef(http_);
    }

    bool begin(std::uint64_t id, const std::string& url, std::string*) override {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, url});
        return true;
    }

    // Handles at most one job a call. ms limits the wait for work; a fetch takes as long as the
    // Java get() does, unless interrupt() cuts it short.
    std::vector<Result> run(int ms) override {
        Job job;
        {
            std::unique_lock lock(mutex_);
            if (queue_.empty()) {
                woken_ = false;
                wake_.wait_for(lock, std::chrono::milliseconds(ms),
                               [&] { return woken_ || !queue_.empty(); });
                if (queue_.empty()) return {};
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the mutex released, so wake() and interrupt() from other threads do not block
        // behind a slow request.
        return {fetch(job)};
    }

    // Counts waiting jobs: fetch() blocks inside run(), so between two runs no request is half
    // done.
    bool busy() const override {
        std::lock_guard lock(mutex_);
        return !queue_.empty();
    }

    void wake() override {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so the flag cannot change between the waiter's check and its
            // sleep, where the notify would be lost.
            woken_ = true;
        }
        wake_.notify_all();
    }

    // The request under way is cut short: its connection closes, get() returns a failure.
    void interrupt() override {
        // wake() ends an idle wait, cancel() a get() in progress; together they cover both places
        // where run() can block for long.
        wake();
        if (JNIEnv* env = jniEnvOf(vm_, nullptr)) {
            env->CallStaticVoidMethod(http_, cancel_);
            if (env->ExceptionCheck()) env->ExceptionClear();
        }
    }

    void abandon() override {
        {
            std::lock_guard lock(mutex_);
            queue_.clear();
        }
        // Must run on the worker, as detaching acts on the calling thread. A thread the VM knew
        // before is left attached, since attached_ was never set for it.
        if (attached_) vm_->DetachCurrentThread();
        attached_ = false;
    }

  private:
    struct Job {
        std::uint64_t id = 0;
        std::string url;
    };

    Result fetch(const Job& job) {
        Result r;
        r.id = job.id;
        JNIEnv* env = jniEnvOf(vm_, &attached_);
        if (!env) {
            r.error = "cannot reach the Java VM";
            return r;
        }
        // One local frame per request: nothing of it outlives the call on this long-lived thread.
        if (env->PushLocalFrame(8) != JNI_OK) {
            env->ExceptionClear();
            r.error = "out of memory in the Java VM";
            return r;
        }
        jstring url = env->NewStringUTF(job.url.c_str());
        // The limits go over as milliseconds and bytes: 10000, 30000 and 8388608. A null url means
        // the string could not be made, so the call is skipped and the next test reports it.
        jobject response =
            url ? env->CallStaticObjectMethod(
                      http_, get_, url, jint(HttpClient::kConnectTimeoutSeconds * 1000),
                      jint(HttpClient::kTimeoutSeconds * 1000), jint(HttpClient::kMaxBody))
                : nullptr;
        if (env->ExceptionCheck() || !response) {
            env->ExceptionClear();
            r.error = "the Java side failed the request";
        } else if (auto error = static_cast<jstring>(env->GetObjectField(response, error_))) {
            r.code = env->GetIntField(response, code_);
            const char* text = env->GetStringUTFChars(error, nullptr);
            r.error = text ? text : "failed";
            if (text) env->ReleaseStringUTFChars(error, text);
        } else {
            r.transferred = true;
            r.code = env->GetIntField(response, code_);
            if (auto body = static_cast<jbyteArray>(env->GetObjectField(response, body_))) {
                r.body.resize(std::size_t(env->GetArrayLength(body)));
                env->GetByteArrayRegion(body, 0, jsize(r.body.size()),
                                        reinterpret_cast<jbyte*>(r.body.data()));
            }
        }
        // Frees the references to url, response, error and body together; r holds copies, so
        // nothing in it depends on them.
        env->PopLocalFrame(nullptr);
        return r;
    }

    JavaVM* vm_ = nullptr;
    jclass http_ = nullptr;  // global
    jmethodID get_ = nullptr, cancel_ = nullptr;
    jfieldID code_ = nullptr, body_ = nullptr, error_ = nullptr;
    bool attached_ = false;  // the worker attached itself

    // Guards queue_ and woken_; mutable because busy() is const and locks it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<HttpTransport> makeJavaHttpTransport(JNIEnv* env) {
    auto t = std::make_unique<JavaTransport>();
    // On failure t is destroyed here, and its destructor frees the global reference if init() got
    // that far.
    if (!env || !t->init(env)) return nullptr;
    return t;
}

}  // namespace pf
