// A few worker threads checking queued PNGs, without decoding them, to see whether they would
// decode.
#include "platform/picture_check.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/assets.h"
#include "platform/png_check.h"

namespace pf {

namespace {
struct Job {
    std::string name;
    std::vector<unsigned char> bytes;
};
struct Verdict {
    std::string name;
    std::string why;  // empty when the picture decoded
};
}  // namespace

struct PictureChecks::State {
    std::mutex mutex;
    std::condition_variable work, done;
    std::deque<Job> jobs;
    std::vector<Verdict> verdicts;
    std::vector<std::thread> workers;
    int busy = 0;
    bool stopping = false;

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            work.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            ++busy;
            lock.unlock();
            Verdict v{std::move(job.name), {}};
            // No decoder runs here: the image libraries are left to the main thread.
            if (pngIsWhole(job.bytes.data(), job.bytes.size(), &v.why)) v.why.clear();
            job.bytes = {};
            lock.lock();
            --busy;
            verdicts.push_back(std::move(v));
            if (jobs.empty() && busy == 0) done.notify_all();
        }
    }
};

PictureChecks& PictureChecks::get() {
    static PictureChecks checks;
    return checks;
}

void PictureChecks::queue(std::string name, std::vector<unsigned char> bytes) {
    if (!state_) state_ = new State();
    std::lock_guard lock(state_->mutex);
    if (state_->workers.empty()) {
        // Inflating every picture a run loads is much of its work; a few cores keep it off the
        // main thread without crowding a shared machine.
        unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u);
        state_->stopping = false;
        for (unsigned i = 0; i < n; ++i) state_->workers.emplace_back([s = state_] { s->run(); });
    }
    state_->jobs.push_back(Job{std::move(name), std::move(bytes)});
    state_->work.notify_one();
}

void PictureChecks::collect(bool wait) {
    if (!state_) return;
    std::vector<Verdict> in;
    {
        std::unique_lock lock(state_->mutex);
        if (wait)
            state_->done.wait(lock, [&] { return state_->jobs.empty() && state_->busy == 0; });
        in.swap(state_->verdicts);
    }
    for (const Verdict& v : in) {
        if (!v.why.empty()) Assets::get().reportFailure(v.name, v.why);
    }
}

void PictureChecks::stop() {
    if (!state_) return;
    collect(true);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        workers.swap(state_->workers);
    }
    state_->work.notify_all();
    for (auto& w : workers) w.join();
    collect(false);
}

PictureChecks::~PictureChecks() {
    stop();
    delete state_;
}

}  // namespace pf
