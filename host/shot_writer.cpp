/*
 * Passes shots through a queue to one worker thread. write opens the file and queues it with its
 * pixels, starting the thread when there is none; run encodes, writes and closes each file and
 * records failed paths for failures to hand over. The queue, the flags and the failure list are
 * shared under mutex_.
 */
#include "host/shot_writer.h"

#include "platform/png_write.h"

namespace host {

ShotWriter::~ShotWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    // The lock must be free by now, since run needs it to finish.
    if (thread_.joinable()) thread_.join();
}

bool ShotWriter::write(const std::string& path, std::vector<unsigned char> rgba, int width,
                       int height) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    queue_.push_back(Shot{path, f, std::move(rgba), width, height});
    work_.notify_one();
    return true;
}

std::vector<std::string> ShotWriter::failures(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) done_.wait(lock, [&] { return queue_.empty() && !busy_; });
    std::vector<std::string> out;
    out.swap(failed_);
    return out;
}

void ShotWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and every shot written
        Shot shot = std::move(queue_.front());
        queue_.pop_front();
        // Marks the shot that has left the queue but is not yet written, so a waiting failures
        // call does not return early.
        busy_ = true;
        lock.unlock();
        std::vector<unsigned char> png;
        std::string why;
        bool ok = pf::encodeRgbaPng(shot.rgba.data(), shot.width, shot.height, shot.width * 4, &png,
                                    &why);
        ok = ok && std::fwrite(png.data(), 1, png.size(), shot.file) == png.size();
        // fclose stands first so that the file is closed even after an error.
        ok = std::fclose(shot.file) == 0 && ok;
        lock.lock();
        busy_ = false;
        if (!ok) failed_.push_back(shot.path);
        if (queue_.empty()) done_.notify_all();
    }
}

}  // namespace host
