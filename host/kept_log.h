// The log lines the headless runner keeps for expect-log: those written since the last
// expect-log, bounded so that a long script cannot fill memory with them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace host {

// The log kept for expect-log holds at most this much, the oldest lines going first.
inline constexpr std::size_t kMaxKeptLogBytes = 16u << 20;
inline constexpr std::size_t kMaxKeptLogLines = 100000;

// The lines written since the last expect-log, bounded in count and size.
class KeptLog {
  public:
    void add(std::string_view line) {
        lines_.emplace_back(line);
        bytes_ += line.size();
        while (lines_.size() > kMaxKeptLogLines || bytes_ > kMaxKeptLogBytes) {
            bytes_ -= lines_.front().size();
            lines_.pop_front();
            ++dropped_;
        }
    }
    bool contains(const std::string& text) const {
        for (const auto& line : lines_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // How many lines were written since the last clear, and how many of those were dropped.
    std::size_t written() const { return lines_.size() + dropped_; }
    std::size_t dropped() const { return dropped_; }
    void clear() {
        lines_.clear();
        bytes_ = 0;
        dropped_ = 0;
    }

  private:
    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace host
