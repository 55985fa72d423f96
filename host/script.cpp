/*
 * Turns script text into a list of commands, one line at a time. parseScript cuts off the comment,
 * trims the line and hands it to parseCommand, which splits off the command name, checks the
 * arguments and fills a Command; a repeat calls parseCommand again for each command in its body.
 * The first error stops the parse, and its reason travels up to parseScript, which adds the line
 * number. The string_views point into the current line, so whatever outlives it is copied into the
 * Command.
 */
#include "host/script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/text.h"

namespace host {

namespace {

using pf::trim;

// A '#' at the start or after white space begins a comment.
std::string_view stripComment(std::string_view s) {
    // Of "shot a#b.png # first" this keeps "shot a#b.png ": the first '#' follows a letter and
    // stays, the second follows a space.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    }
    return s;
}

// Splits off the first word; rest is what follows the white space after it.
std::string_view firstWord(std::string_view s, std::string_view* rest) {
    std::size_t i = 0;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    *rest = trim(s.substr(i));
    return s.substr(0, i);
}

// s must not start with white space, or the first word would come out empty. Later rounds keep to
// this because firstWord trims the rest.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!s.empty()) {
        std::string_view rest;
        out.push_back(firstWord(s, &rest));
        s = rest;
    }
    return out;
}

// Takes the whole word or fails: "1.5x" stops short of the end, and from_chars also reads "inf"
// and "nan", which isfinite turns away. *out may be written even on failure.
bool toFloat(std::string_view s, double* out) {
    if (s.empty()) return false;
    // from_chars for floating point is in libstdc++ 11+, but keep locale out of it either way.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(*out);
}

bool toLong(std::string_view s, long* out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool inRange(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

// depth counts the repeats around this command, 0 for a line of its own. On failure *why is set
// and *c may be partly filled, so the caller must drop it.
bool parseCommand(std::string_view text, int line, int depth, Command* c, std::string* why) {
    c->line = line;
    c->text = std::string(text);
    std::string_view rest;
    std::string_view name = firstWord(text, &rest);
    auto args = words(rest);
    auto want = [&](std::size_t n) {
        if (args.size() != n) {
            *why = std::string(name) + " takes " + std::to_string(n) + " argument" +
                   (n == 1 ? "" : "s");
            return false;
        }
        return true;
    };
    auto needText = [&]() {
        if (rest.empty()) {
            *why = std::string(name) + " needs an argument";
            return false;
        }
        c->arg = std::string(rest);
        return true;
    };
    if (name == "tap") {
        c->kind = Command::Tap;
        double x, y;
        if (!want(2)) return false;
        if (!toFloat(args[0], &x) || !toFloat(args[1], &y)) {
            *why = "tap takes two numbers";
            return false;
        }
        if (!inRange(x, -kMaxCoordinate, kMaxCoordinate) ||
            !inRange(y, -kMaxCoordinate, kMaxCoordinate)) {
            *why = "tap coordinates must lie within ±100000";
            return false;
        }
        c->x = float(x);
        c->y = float(y);
        return true;
    }
    if (name == "tap-tag") {
        c->kind = Command::TapTag;
        long t;
        if (!want(1)) return false;
        if (!toLong(args[0], &t)) {
            *why = "tap-tag takes a whole number";
            return false;
        }
        // long has 64 bits on some platforms, so the range is checked before the cast to int could
        // change the value.
        if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
            *why = "tap-tag takes a 32-bit tag";
            return false;
        }
        c->tag = int(t);
        return true;
    }
    if (name == "tap-picture") {
        c->kind = Command::TapPicture;
        return want(1) && needText();
    }
    if (name == "wait") {
        c->kind = Command::Wait;
        if (!want(1)) return false;
        if (!toFloat(args[0], &c->seconds) || c->seconds < 0) {
            *why = "wait takes a number of seconds";
            return false;
        }
        if (c->seconds > kMaxWaitSeconds) {
            *why = "wait lasts at most 3600 seconds";
            return false;
        }
        return true;
    }
    if (name == "repeat") {
        c->kind = Command::Repeat;
        std::string_view body;
        // For "repeat 3 tap 1 2; wait 1" n is "3" and body is "tap 1 2; wait 1". A bare "repeat"
        // leaves n empty, which toLong refuses.
        std::string_view n = firstWord(rest, &body);
        if (!toLong(n, &c->count) || c->count < 0) {
            *why = "repeat takes a count and commands";
            return false;
        }
        if (c->count > kMaxRepeatCount) {
            *why = "repeat runs at most 1000000 times";
            return false;
        }
        // Depths 0 to 7 may hold a repeat, so the ninth one nested is refused. This also bounds
        // the recursion below.
        if (depth >= kMaxRepeatDepth) {
            *why = "repeat nests at most 8 deep";
            return false;
        }
        if (body.empty()) {
            *why = "repeat needs commands";
            return false;
        }
        // Splitting ignores nesting: in "repeat 2 repeat 3 tap 1 2; wait 1" the inner repeat gets
        // the tap alone and the wait belongs to the outer one. A closing ';' leaves an empty last
        // part, which is an error.
        while (true) {
            std::size_t semi = body.find(';');
            std::string_view part = trim(body.substr(0, semi));
            if (part.empty()) {
                *why = "empty command in repeat";
                return false;
            }
            Command inner;
            if (!parseCommand(part, line, depth + 1, &inner, why)) return false;
            c->body.push_back(std::move(inner));
            if (semi == std::string_view::npos) break;
            body = body.substr(semi + 1);
        }
        return true;
    }
    if (name == "background") {
        c->kind = Command::Background;
        return want(0);
    }
    if (name == "foreground") {
        c->kind = Command::Foreground;
        return want(0);
    }
    if (name == "dump") {
        c->kind = Command::Dump;
        return want(0);
    }
    if (name == "shot") {
        c->kind = Command::Shot;
        return needText();
    }
    if (name == "expect-scene") {
        c->kind = Command::ExpectScene;
        return want(1) && needText();
    }
    if (name == "expect-view") {
        c->kind = Command::ExpectView;
        return want(1) && needText();
    }
    if (name == "expect-log") {
        c->kind = Command::ExpectLog;
        return needText();
    }
    if (name == "expect-store") {
        c->kind = Command::ExpectStore;
        std::string_view value;
        // The key is one word and the value is all that follows, so "expect-store name Big Cat"
        // gives "name" and "Big Cat".
        std::string_view key = firstWord(rest, &value);
        if (key.empty() || value.empty()) {
            *why = "expect-store takes a key and a value";
            return false;
        }
        c->arg = std::string(key);
        c->value = std::string(value);
        return true;
    }
    *why = "unknown command " + std::string(name);
    return false;
}

}  // namespace

// Commands are appended to *out, which is not cleared first; after a failure it still holds those
// of the lines before the bad one.
bool parseScript(const std::string& source, std::vector<Command>* out, std::string* error) {
    std::istringstream in(source);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the number matches the source.
        ++line;
        std::string_view text = trim(stripComment(raw));
        if (text.empty()) continue;
        Command c;
        std::string why;
        if (!parseCommand(text, line, 0, &c, &why)) {
            *error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        out->push_back(std::move(c));
    }
    return true;
}

}  // namespace host
