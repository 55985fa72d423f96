// Shots written off the main thread: the runner hands over a frame's pixels and goes on while
// one thread encodes and writes them, in order. The file is created at once, so a path that
// cannot be written fails at its own command; a write that fails later is told at the next
// check.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class ShotWriter {
  public:
    ShotWriter() = default;
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;
    // Waits for the shots still being written.
    ~ShotWriter();

    // Creates the file and queues the pixels (rows of width × 4 bytes, R, G, B, A) to be
    // written into it; false, with nothing queued, when the file cannot be created.
    bool write(const std::string& path, std::vector<unsigned char> rgba, int width, int height);
    // The shots that could not be written since the last call; with wait, once every queued
    // shot is done.
    std::vector<std::string> failures(bool wait);

  private:
    struct Shot {
        std::string path;
        std::FILE* file;
        std::vector<unsigned char> rgba;
        int width, height;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<Shot> queue_;
    std::vector<std::string> failed_;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace host
