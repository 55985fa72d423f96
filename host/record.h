// What the player does in the window, written as it happens as a script for the headless runner
// that replays to the same view and store, and the store it started from beside it.
#pragma once

#include <cstdio>
#include <string>

#include "host/host.h"
#include "platform/geometry.h"

namespace host {

class Recorder {
  public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Where the store the run starts from goes: the script's name with ".sql".
    static std::string storePath(const std::string& script);

    // Creates the script with its header; false with *error when it cannot be written.
    bool open(const Options& options, std::string* error);
    bool isOpen() const { return out_ != nullptr; }
    // Writes the store as it is now, as rows for storeprep; false with *error.
    bool saveStore(std::string* error);

    // One frame of the game ran. A long quiet spell is written out every ten seconds, so a
    // script cut short by a crash still runs to near it.
    void frame() {
        if (++frames_ - replayed_ >= 600) catchUp();
    }
    // A touch began and ended at a design point, then one frame ran (as a tap replays).
    void tap(pf::Vec2 at);
    // The press that made the last tap was let go at another point.
    void letGo(pf::Vec2 pressed, pf::Vec2 released);
    void background();
    void foreground();
    // The window closed (why is empty) or the game stopped: the time up to now, then what was
    // on screen, as checks the replay must pass.
    void finish(const std::string& scene, const std::string& view, const std::string& why = {});

    long frames() const { return frames_; }

  private:
    void catchUp();  // a wait for the frames since the last command
    void line(const std::string& text);

    std::FILE* out_ = nullptr;
    std::string path_;
    long frames_ = 0;    // frames the window ran
    long replayed_ = 0;  // frames the script accounts for so far
    bool failed_ = false;
};

// A number the script's parser reads back as the same float.
std::string scriptNumber(float v);
// "wait S" lines for a number of frames: whole frames, each at most the longest wait.
std::string waitLines(long frames);

}  // namespace host
