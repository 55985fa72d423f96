// What one picture decode may spend: the bytes it may hold at once and a time by which it must be
// done; and where a decoder writes its pixels. Shared by the PNG and JPEG decoders, which are
// pure and may run on any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>

namespace pf {

struct DecodeBudget {
    using Clock = std::chrono::steady_clock;
    // The decoded pixels count against this too.
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
    Clock::time_point deadline = Clock::time_point::max();

    bool overTime() const {
        return deadline != Clock::time_point::max() && Clock::now() >= deadline;
    }
    // A budget of `bytes` and `time` from now.
    static DecodeBudget of(std::size_t bytes, std::chrono::milliseconds time) {
        return DecodeBudget{bytes, Clock::now() + time};
    }
};

// Asked once by a decoder, when the file has been read as far as it can be without somewhere to
// put the pixels: rows of width × 4 bytes (R, G, B, A), *pitch bytes apart, top first; null
// refuses the picture. The decoder fills every row or fails.
using PixelRows = std::function<unsigned char*(int width, int height, std::size_t* pitch)>;

}  // namespace pf
