// One worker thread decoding downloaded pictures in turn, each within its budget.
#include "platform/picture_decode.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/pending_handlers.h"
#include "platform/ref.h"
#include "platform/texture.h"
#include "platform/texture_data.h"

namespace pf {

namespace {

// What the worker sees of a decode: never the target or the handler, which belong to the main
// thread.
struct Job {
    std::uint64_t id;
    std::vector<unsigned char> bytes;
};

struct Done {
    std::uint64_t id;
    SDL_Surface* surface;  // null when refused
    std::string why;
};

}  // namespace

struct PictureDecodes::Impl {
    // Main thread only; a decode's label is the picture's name.
    PendingHandlers<Handler> pending;

    // Shared with the worker, under mutex.
    mutable std::mutex mutex;
    std::condition_variable wake;  // work queued or stop asked
    std::condition_variable idle;  // nothing queued or running
    std::deque<Job> queue;
    std::vector<Done> done;
    bool running = false;
    bool stop = false;
    std::chrono::milliseconds time = kMaxTime;
    std::thread worker;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (stop) return;
            Job job = std::move(queue.front());
            queue.pop_front();
            running = true;
            const DecodeBudget budget = DecodeBudget::of(kMaxBytes, time);
            lock.unlock();
            Done d{job.id, nullptr, {}};
            d.surface = decodePicture(job.bytes.data(), job.bytes.size(), budget, &d.why);
            job.bytes = {};
            lock.lock();
            running = false;
            done.push_back(std::move(d));
            if (queue.empty()) idle.notify_all();
        }
    }

    static void drop(std::vector<Done>& list) {
        for (Done& d : list) {
            if (d.surface) SDL_FreeSurface(d.surface);
        }
        list.clear();
    }
};

PictureDecodes& PictureDecodes::get() {
    static PictureDecodes decodes;
    return decodes;
}

PictureDecodes::PictureDecodes() : impl_(std::make_unique<Impl>()) {}

PictureDecodes::~PictureDecodes() {
    shutdown();
}

void PictureDecodes::decode(const void* data, std::size_t size, std::string name, Ref* target,
                            Handler handler) {
    Impl& impl = *impl_;
    const std::uint64_t id = impl.pending.add(target, std::move(handler), std::move(name));
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::lock_guard lock(impl.mutex);
    if (!impl.worker.joinable()) impl.worker = std::thread([&impl] { impl.run(); });
    impl.queue.push_back(Job{id, std::vector<unsigned char>(bytes, bytes + size)});
    impl.wake.notify_one();
}

void PictureDecodes::dispatch(bool wait) {
    Impl& impl = *impl_;
    std::vector<Done> ready;
    {
        std::unique_lock lock(impl.mutex);
        if (wait) impl.idle.wait(lock, [&] { return impl.queue.empty() && !impl.running; });
        ready.swap(impl.done);
    }
    for (Done& d : ready) {
        auto p = impl.pending.take(d.id);
        if (!p) {
            if (d.surface) SDL_FreeSurface(d.surface);
            continue;
        }
        Texture* texture = nullptr;
        if (d.surface) {
            texture = Texture::createWithSurface(d.surface, p->label);
        } else {
            pf::log("picture %s: %s", p->label.c_str(), d.why.c_str());
        }
        // Once the game has stopped on a fatal error, no picture acts on it.
        if (p->handler && !pf::fatalError()) p->handler(p->target, texture);
        if (p->target) p->target->release();
    }
}

std::size_t PictureDecodes::inFlight() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->queue.size() + (impl_->running ? 1 : 0);
}

void PictureDecodes::shutdown() {
    Impl& impl = *impl_;
    if (impl.worker.joinable()) {
        {
            std::lock_guard lock(impl.mutex);
            impl.stop = true;
            impl.queue.clear();
        }
        impl.wake.notify_all();
        impl.worker.join();
    }
    {
        std::lock_guard lock(impl.mutex);
        Impl::drop(impl.done);
        impl.queue.clear();
        impl.stop = false;
    }
    impl.idle.notify_all();
    // The handlers are dropped; the targets they held go now, on this (the main) thread.
    impl.pending.dropAll();
}

void PictureDecodes::setTimeBudget(std::chrono::milliseconds time) {
    std::lock_guard lock(impl_->mutex);
    impl_->time = time;
}

}  // namespace pf
