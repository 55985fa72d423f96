// Downloaded pictures decoded on a worker thread within a budget of memory and time, and handed
// back to the main thread as textures in a later frame: no picture from outside the game ever
// decodes on the main thread, so a hostile one cannot stop the frames.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pf {

class Ref;
class Texture;

class PictureDecodes {
  public:
    using Handler = std::function<void(Ref* target, Texture* texture)>;
    static PictureDecodes& get();

    // What one downloaded picture may spend: its decoded pixels and the decoder's own memory,
    // and the time from when its decode starts.
    static constexpr std::size_t kMaxBytes = std::size_t(160) << 20;
    static constexpr std::chrono::milliseconds kMaxTime{3000};

    // Main thread. Decodes a copy of the bytes (a PNG or a JPEG, told apart by its data); the
    // handler runs on the main thread in a later frame with the texture, or with null when the
    // picture was refused or ran out of its budget, which is logged as "picture NAME: why".
    // target may be null; it is retained until the handler has run.
    void decode(const void* data, std::size_t size, std::string name, Ref* target, Handler handler);
    // Main thread, every frame (the director): runs the handlers of finished decodes. With wait,
    // first waits for every queued decode, each of which ends within its budget: a virtual-clock
    // run then sees a picture in the frame its bytes arrived.
    void dispatch(bool wait);
    void setWaitForResults(bool wait) { waitForResults_ = wait; }
    bool waitsForResults() const { return waitForResults_; }
    // Decodes queued or running.
    std::size_t inFlight() const;
    // Main thread: stops the worker once its picture is done; the handlers are dropped and their
    // targets released.
    void shutdown();
    // For tests: the time each decode may take (kMaxTime by default).
    void setTimeBudget(std::chrono::milliseconds time);

    PictureDecodes();
    ~PictureDecodes();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool waitForResults_ = false;
};

}  // namespace pf
