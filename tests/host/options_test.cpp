// The command line: --log for the window, and the help text that lists the window's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace {

// Puts a program name in front, since real arguments start at argv[1]. The char pointers reach
// into args, which is this function's own copy and outlives the call. The error text and the help
// flag are dropped, so callers see only whether parsing succeeded.
bool parse(std::vector<std::string> args, host::Options* o) {
    args.insert(args.begin(), "tollmere");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string error;
    bool help = false;
    return host::parseOptions(int(argv.size()), argv.data(), o, &error, &help);
}

TEST(Options, LogIsOffUnlessAskedFor) {
    struct Case {
        std::vector<std::string> args;
        bool log, trace;
    };
    // All four combinations, so that neither flag can switch the other on; each starts from fresh
    // Options.
    for (const Case& c : {Case{{}, false, false}, Case{{"--log"}, true, false},
                          Case{{"--trace"}, false, true}, Case{{"--log", "--trace"}, true, true}}) {
        host::Options o;
        ASSERT_TRUE(parse(c.args, &o));
        EXPECT_EQ(o.log, c.log);
        EXPECT_EQ(o.trace, c.trace);
    }
}

TEST(Options, RecordGoesWithTheWindowOnly) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Refused are a missing file name, an option standing where the name should be, and a headless
    // run even with its script given.
    const Case cases[] = {
        {{"--record", "bug.txt"}, true},
        {{"--record"}, false},
        {{"--record", "--log"}, false},
        {{"--headless", "--script", "s.txt", "--record", "bug.txt"}, false},
    };
    for (const Case& c : cases) {
        host::Options o;
        EXPECT_EQ(parse(c.args, &o), c.ok) << c.args.size();
        if (c.ok) {
            EXPECT_EQ(o.record, "bug.txt");
        }
    }
    EXPECT_NE(host::usage("tollmere").find("--record FILE"), std::string::npos);
}

TEST(Options, HelpListsTheWindowKeys) {
    const std::string text = host::usage("tollmere");
    // Only the presence of each word is checked, so the help's wording and layout may change
    // freely.
    for (const char* word : {"--log", "F11", "Alt+Enter", "Space"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

}  // namespace
