// The two hosts that run an application on the platform: a desktop window and the headless
// script runner.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/application.h"

namespace host {

struct Options {
    bool headless = false;
    std::string script;
    std::string save;    // store file
    std::string assets;  // asset directory
    std::string config;  // settings file, empty for the defaults
    bool trace = false;
    bool log = false;  // the window writes log lines to standard error
    bool strictAssets = false;
    std::string content;        // content directory, empty for the built-in copy
    bool checkContent = false;  // check the content files and exit
    std::string record;         // the window writes what the player did here, as a script
    // --explore: search every state of the game (host/explore/).
    bool explore = false;
    bool saveGiven = false;    // --save named on the command line (the explorer starts from it)
    int jobs = 0;              // worker processes, 0: one per core
    double budget = 0;         // seconds, 0: no limit
    std::string scripts;       // a folder for the explorer's scripts
    double scale = 1;          // the explorer's search sizes, times this
    bool memoryStore = false;  // the store lives in memory, on no file (the explorer's players)
};

// Makes the application once the platform is up; null (after printing why) stops the start.
using AppFactory = std::function<std::unique_ptr<pf::Application>(const Options&)>;

// Exit codes of the headless runner.
enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// Parses the command line. Returns false with a message in *error (or help text with *help set).
bool parseOptions(int argc, char** argv, Options* options, std::string* error, bool* help);
std::string usage(const char* program);
// Empty when neither XDG_DATA_HOME nor HOME names an absolute directory.
std::string defaultSavePath();
std::string defaultAssetsDir();
// How to make the game's own asset pack, for a message: the build folder's command when this
// program runs from a build tree, else what to run in one.
std::string makePackAdvice();

// Runs before the platform starts (settings, content); false (after printing why) stops the
// start with nothing touched. With --check-content the host exits after it: 0 when it passed.
using Prepare = std::function<bool(const Options&)>;

// The explorer, given the options (it starts the platform in processes of its own).
using Explore = std::function<int(const Options&)>;

// main(): parse, prepare, start the platform, run the window, the script or the explorer, shut
// down.
int runHost(int argc, char** argv, const AppFactory& makeApp, const Prepare& prepare = {},
            const Explore& explore = {});

// The two hosts, once options are parsed. Both start and stop the platform themselves.
int runDesktop(const Options& options, const AppFactory& makeApp);
int runHeadless(const Options& options, const AppFactory& makeApp);

}  // namespace host
