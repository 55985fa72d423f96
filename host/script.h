// The headless runner's script language: one command per line, '#' comments, blank lines
// ignored; coordinates in design points with the origin bottom left.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Command {
    enum Kind {
        Tap,
        TapTag,
        TapPicture,
        Wait,
        Repeat,
        Background,
        Foreground,
        Shot,
        ExpectScene,
        ExpectView,
        ExpectStore,
        ExpectLog,
        Dump
    };
    Kind kind = Dump;
    int line = 0;
    std::string text;  // the command as written, for messages
    float x = 0, y = 0;
    int tag = 0;
    double seconds = 0;
    long count = 0;
    std::string arg;            // picture, file, scene, view, key or log text
    std::string value;          // expect-store's value
    std::vector<Command> body;  // repeat
};

// Bounds a script must keep to, so no script can exhaust the runner: repeats nest at most
// kMaxRepeatDepth deep and run at most kMaxRepeatCount times, a wait lasts at most kMaxWaitSeconds,
// tap coordinates lie within ±kMaxCoordinate design points, and tags are 32-bit.
inline constexpr int kMaxRepeatDepth = 8;
inline constexpr long kMaxRepeatCount = 1000000;
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr double kMaxCoordinate = 100000;

// The runner's frame: "wait S" runs S / kFrameSeconds frames (rounded), and every tap one.
inline constexpr double kFrameSeconds = 1.0 / 60;

// Parses a whole script; false with "line N: why" in *error.
bool parseScript(const std::string& source, std::vector<Command>* out, std::string* error);

}  // namespace host
