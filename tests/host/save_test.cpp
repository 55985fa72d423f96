// The hosts and the save: choosing the file from the command line, a save someone else holds,
// and a run whose save can no longer be written.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/fatal.h"
#include "platform/store.h"
#include "tests/host/test_app.h"
#include "tests/support/full_disk.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class EnvVar {
  public:
    // The old value is copied into a string at once, since the text getenv returns may change with
    // a later setenv.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // Null and "" are different cases: null removes the variable, "" sets it to an empty
        // value.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // Empty when the variable was not set, so the destructor unsets it again instead of leaving it
    // as "".
    std::optional<std::string> old_;
};

struct Parsed {
    bool ok;
    std::string save;
    std::string error;
};

Parsed parse(std::vector<std::string> args) {
    // The program name goes in as argv[0] before the pointers are collected; a later insert could
    // move the strings and leave argv dangling.
    args.insert(args.begin(), "tollmere");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    host::Options options;
    Parsed p;
    bool help = false;
    p.ok = host::parseOptions(int(argv.size()), argv.data(), &options, &p.error, &help);
    p.save = options.save;
    return p;
}

TEST(SaveOption, EmptyOrOptionLikeValueIsAUsageError) {
    for (const char* value : {"", "--trace", "-x"}) {
        SCOPED_TRACE(value);
        Parsed p = parse({"--save", value, "--trace"});
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find("--save"), std::string::npos) << p.error;
    }
    EXPECT_TRUE(parse({"--save", "./-x"}).ok);
}

TEST(SaveOption, DefaultComesFromAnAbsoluteDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* save;  // null: no data directory, which is an error
    };
    // An unset, empty or relative XDG_DATA_HOME counts for nothing and HOME takes over, which must
    // be absolute in its turn: "relative" with /home/p gives
    // /home/p/.local/share/tollmere/save.db.
    const Case cases[] = {
        {"/data", "/home/p", "/data/tollmere/save.db"},
        {nullptr, "/home/p", "/home/p/.local/share/tollmere/save.db"},
        {"", "/home/p", "/home/p/.local/share/tollmere/save.db"},
        {"relative", "/home/p", "/home/p/.local/share/tollmere/save.db"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
        {"relative", "also-relative", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Both guards end with the iteration, so each case starts from the environment the test
        // was entered with.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        Parsed p = parse({});
        if (c.save) {
            EXPECT_TRUE(p.ok) << p.error;
            EXPECT_EQ(p.save, c.save);
        } else {
            EXPECT_FALSE(p.ok);
            EXPECT_NE(p.error.find("no data directory"), std::string::npos) << p.error;
        }
        // An explicit save needs no data directory, so this holds in the three error cases too.
        EXPECT_TRUE(parse({"--save", "/given/save.db"}).ok);
    }
}

class HeadlessSave : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart; what an earlier run left under the
        // same name is removed first.
        dir_ = fs::temp_directory_path() /
               ("tollmere-save-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.headless = true;
        options_.save = (dir_ / "save.db").string();
        options_.assets = (dir_ / "assets").string();
        options_.script = (dir_ / "script.txt").string();
        ASSERT_TRUE(testapp::writePictures(options_.assets));
    }
    void TearDown() override {
        // The limit is lifted here as well, so that a test which leaves early does not pass it on
        // to the next one.
        testdisk::limit(-1);
        pf::clearFatalError();
        fs::remove_all(dir_);
    }

    // The run's exit code; *err gets what it printed on standard error.
    int run(const std::string& script, std::string* err) {
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the host reads it.
        std::ofstream(options_.script) << script;
        ::testing::internal::CaptureStderr();
        int code = host::runHeadless(options_, testapp::make);
        *err = ::testing::internal::GetCapturedStderr();
        return code;
    }

    // The stored value of key after the run, "-" when absent.
    std::string stored(const std::string& key) {
        // Opens the save afresh, so any other holder must have closed it by now.
        pf::Store s;
        EXPECT_TRUE(s.open(options_.save)) << s.openError();
        auto e = s.entry(key);
        return e ? e->value : "-";
    }

    fs::path dir_;
    host::Options options_;
};

TEST_F(HeadlessSave, HeldSaveFailsTheStart) {
    pf::Store other;
    ASSERT_TRUE(other.open(options_.save));
    // The app counts taps from 0, so a run that got as far as the tap would have replaced this 7
    // with 1.
    other.setInt("taps", 7);
    std::string err;
    EXPECT_EQ(run("tap-tag 20\n", &err), host::kFailed);
    EXPECT_NE(err.find("in use by another program"), std::string::npos) << err;
    EXPECT_NE(err.find(options_.save), std::string::npos) << err;
    other.close();
    EXPECT_EQ(stored("taps"), "7");
}

TEST_F(HeadlessSave, FailedWriteStopsTheRunWithExitOne) {
    {
        // The inner scope closes this store before the run, which needs the save for itself.
        pf::Store s;
        ASSERT_TRUE(s.open(options_.save));
        s.setInt("taps", 0);
    }
    testdisk::limit(0);
    std::string err;
    EXPECT_EQ(run("tap-tag 20\nexpect-log never reached\n", &err), host::kFailed);
    testdisk::limit(-1);
    EXPECT_NE(err.find("line 1: tap-tag 20: the game stopped: cannot save taps in the save " +
                       options_.save + ": database or disk is full"),
              std::string::npos)
        << err;
    // Still the 0 from before the run: the failed write left the old value in place.
    EXPECT_EQ(stored("taps"), "0");
}

}  // namespace
