// The settings file: good files over the defaults, and one message for each kind of bad line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/settings/settings.h"

namespace {

// Writes settings text to a file of the test process's own, loads it, and compares the fields or
// the exact error. The good cases cover spacing, notes, line ends and the edges of ranges; the bad
// ones expect the path, the place and a reason, with long values cut to four characters. Loading
// is all or nothing: one bad line keeps the good ones from taking effect. The last two tests need
// no file and cover the shared instance and the masking itself.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef01234567";
const std::string kBom = "\xEF\xBB\xBF";

// GoogleTest builds a new fixture for each test, so settings_ starts at its defaults; a test that
// loads in a loop resets it itself.
class SettingsFile : public ::testing::Test {
  protected:
    // Removing a path that does not exist is no error, so tests that write no file pass here too.
    void TearDown() override { std::filesystem::remove(path_); }

    // Writes the text and loads it over a fresh default settings.
    bool load(const std::string& text, std::string* error) {
        // Binary mode keeps the carriage returns and NUL bytes of the cases as written. The stream
        // is a temporary, closed at the end of this statement, so the whole text is in the file
        // before it is read; each call replaces the previous text.
        std::ofstream(path_, std::ios::binary) << text;
        return settings_.load(path_, error);
    }

    // The process id keeps test processes that run at the same time off each other's file.
    std::string path_ = (std::filesystem::path(::testing::TempDir()) /
                         ("tollmere-settings-" + std::to_string(getpid()) + ".conf"))
                            .string();
    Settings settings_;
};

}  // namespace

// One file with all the reader has to tolerate: a comment, a blank line, no spaces or several
// around '=', a note after a value, and a carriage return before the newline.
TEST_F(SettingsFile, GoodFileSetsEveryKey) {
    std::string error;
    ASSERT_TRUE(
        load("# the maker's accounts\n"
             "\n"
             "server = http://ads.example-maker.jp:8081\n"
             "imobile.publisher=1234\n"
             "  imobile.media   =   567890   # trailing note\n"
             "imobile.spot.title = 111111\r\n"
             "imobile.spot.menu = 222222\n"
             "nend.banner.key = " +
                 std::string(kKey) +
                 "\n"
                 "nend.banner.spot = 333333\n"
                 "nend.icon.key = ffffffffffffffffffffffffffffffffffffffff\n"
                 "nend.icon.spot = 444444\n"
                 "api_level = 1000\n"
                 "texture_budget = 64\n",
             &error))
        << error;
    EXPECT_EQ(settings_.server, "http://ads.example-maker.jp:8081");
    EXPECT_EQ(settings_.imobilePublisher, "1234");
    EXPECT_EQ(settings_.imobileMedia, "567890");
    EXPECT_EQ(settings_.imobileSpotTitle, "111111");
    EXPECT_EQ(settings_.imobileSpotMenu, "222222");
    EXPECT_EQ(settings_.nendBannerKey, kKey);
    EXPECT_EQ(settings_.nendBannerSpot, "333333");
    EXPECT_EQ(settings_.nendIconKey, std::string(40, 'f'));
    EXPECT_EQ(settings_.textureBudgetMiB, 64);
    EXPECT_EQ(settings_.nendIconSpot, "444444");
    EXPECT_EQ(settings_.apiLevel, 1000);
}

// Takes the ends of the ranges, such as ports 1 and 65535 or budgets 8 and 4096. A server may also
// leave the port out or be an IPv6 address in brackets.
TEST_F(SettingsFile, GoodServersAndLevels) {
    for (std::string line :
         {"server = http://127.0.0.1", "server = http://[::1]:65535",
          "server = http://[2001:db8::7]", "server = http://LOCALHOST:1", "api_level = 0",
          "api_level = 19", "texture_budget = 8", "texture_budget = 4096"}) {
        std::string error;
        // Each line starts from the defaults and is judged alone.
        settings_ = Settings{};
        EXPECT_TRUE(load(line + "\n", &error)) << line << ": " << error;
    }
}

TEST_F(SettingsFile, BadLinesNameFileLineAndKey) {
    struct Case {
        std::string text;
        // Starts with the line number, comments and blank lines counted, except for the size
        // limit, which concerns the whole file.
        std::string message;  // after "FILE:"
    };
    // One reason for two faults: upper-case digits, and 41 digits instead of 40.
    const std::string hexWhy = ": expected 40 lower-case hexadecimal digits, got \"0123…\"";
    // The length rows go just past a limit: "# " and 1023 dashes make 1025 bytes, and the 16 bytes
    // up to the host plus 1010 make 1026. That host is also over 253 characters, and the host of
    // 254 also has a part over 63, so these rows fix which check speaks first: line, host, part.
    const std::vector<Case> cases = {
        {"# comment\n\nnend.banner.kee = 1\n", "3: nend.banner.kee: unknown key"},
        {std::string(kKey) + " = 1\n", "1: 0123…: unknown key"},
        {"server http://x\n", "1: server: missing '='"},
        {std::string(kKey) + "\n", "1: 0123…: missing '='"},
        {"api_level = 1\n# again\napi_level = 2\n", "3: api_level: set twice (first on line 1)"},
        {"server =\n", "1: server: empty value"},
        {"nend.banner.key = " + std::string(kKey).substr(1) + "\n",
         "1: nend.banner.key: expected 40 lower-case hexadecimal digits, got \"1234…\""},
        {"nend.icon.key = 0123456789ABCDEF0123456789ABCDEF01234567\n", "1: nend.icon.key" + hexWhy},
        {"nend.icon.key = " + std::string(kKey) + "0\n", "1: nend.icon.key" + hexWhy},
        {"imobile.publisher = 31350\n",
         "1: imobile.publisher: expected 4 decimal digits, got \"3135…\""},
        {"imobile.media = 14101a\n", "1: imobile.media: expected 6 decimal digits, got \"1410…\""},
        {"nend.icon.spot = 12345\n", "1: nend.icon.spot: expected 6 decimal digits, got \"1234…\""},
        {"server = https://x\n", "1: server: expected http://host[:port], got \"http…\""},
        {"server = http://x:0\n", "1: server: port must be 1 to 65535, got \"http…\""},
        {"server = http://x:65536\n", "1: server: port must be 1 to 65535, got \"http…\""},
        {"server = http://x:\n", "1: server: empty port, got \"http…\""},
        {"server = http://\n", "1: server: empty host, got \"http…\""},
        {"server = http://me@x\n", "1: server: no user info allowed, got \"http…\""},
        {"server = http://x/\n",
         "1: server: no path allowed (the paths are the game's own), got \"http…\""},
        {"server = http://ex_ample\n",
         "1: server: host may hold only letters, digits, '.' and '-', got \"http…\""},
        {"server = http://[::g]:80\n", "1: server: bad IPv6 address, got \"http…\""},
        {"server = http://[::1]80\n", "1: server: expected ':' after ']', got \"http…\""},
        // inet_pton stops at a NUL; the check does not.
        {std::string("server = http://[::") + '\0' + "zz]\n",
         "1: server: bad IPv6 address, got \"http…\""},
        {"server = http://[::1%eth0]\n", "1: server: bad IPv6 address, got \"http…\""},
        {"api_level = 1001\n", "1: api_level: expected 0 to 1000, got \"1001\""},
        {"api_level = -1\n", "1: api_level: expected 0 to 1000, got \"-1\""},
        {"texture_budget = 7\n", "1: texture_budget: expected 8 to 4096, got \"7\""},
        {"texture_budget = 64M\n", "1: texture_budget: expected 8 to 4096, got \"64M\""},
        // Length limits.
        {"server = http://" + std::string(254, 'a') + "\n",
         "1: server: host longer than 253 characters, got \"http…\""},
        {"server = http://" + std::string(64, 'a') + ".jp\n",
         "1: server: host has a part longer than 63 characters, got \"http…\""},
        {"server = http://" + std::string(1010, 'a') + "\n",
         "1: server: line longer than 1024 bytes"},
        {"# " + std::string(1023, '-') + "\n", "1: line longer than 1024 bytes"},
        {std::string(64 * 1024 + 1, '#'), " larger than 64 KiB"},
        // A byte-order mark counts only at the very start.
        {kBom + "api_level = 1\n" + kBom + "api_level = 2\n", "2: " + kBom + "api…: unknown key"},
    };
    for (const Case& c : cases) {
        settings_ = Settings{};
        std::string error;
        EXPECT_FALSE(load(c.text, &error)) << c.text;
        EXPECT_EQ(error, path_ + ":" + c.message) << c.text;
        // Checked for every row, also where the key stands in place of a name or has a digit too
        // many.
        EXPECT_EQ(error.find(kKey), std::string::npos) << "a key written in full: " << error;
    }
}

TEST_F(SettingsFile, ByteOrderMarkIsSkippedAndLimitsAreReachable) {
    std::string error;
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 is 253, so the host reaches its own limit and that of its
    // parts at once.
    const std::string host = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                             std::string(63, 'c') + "." + std::string(61, 'd');
    ASSERT_EQ(host.size(), 253u);
    ASSERT_TRUE(load(kBom + "server = http://" + host + ":8080\napi_level = 7\n", &error)) << error;
    EXPECT_EQ(settings_.server, "http://" + host + ":8080");
    EXPECT_EQ(settings_.apiLevel, 7);
}

// Only a regular file is a settings file: a folder or a pipe is an error, never the defaults
// nor a wait for a writer.
TEST_F(SettingsFile, NotARegularFileIsAnError) {
    const std::string fifo = path_ + ".fifo", folder = path_ + ".d";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    for (const std::string& p : {folder, fifo, std::string("/dev/zero")}) {
        std::string error;
        // The fixture's load() would write to the path first, so these go straight to
        // settings_.load().
        EXPECT_FALSE(settings_.load(p, &error)) << p;
        EXPECT_EQ(error, p + ": not a regular file");
    }
    // TearDown() knows only path_, so these two are removed here.
    std::filesystem::remove(fifo);
    std::filesystem::remove(folder);
}

TEST_F(SettingsFile, NoServerByDefault) {
    EXPECT_EQ(Settings{}.server, "");
    std::string error;
    ASSERT_TRUE(load("api_level = 3\n", &error)) << error;
    EXPECT_EQ(settings_.server, "");
}

TEST_F(SettingsFile, BadFileChangesNothing) {
    std::string error;
    // The first line is good and the second is not; the server from the first must not stay
    // behind.
    EXPECT_FALSE(load("server = http://10.0.0.1:9\napi_level = many\n", &error));
    EXPECT_EQ(settings_.server, Settings{}.server);
    EXPECT_EQ(settings_.apiLevel, 0);
}

TEST_F(SettingsFile, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(settings_.load(path_ + ".absent", &error));
    // rfind() from position 0 tests for a prefix; the text after it is left open.
    EXPECT_EQ(error.rfind(path_ + ".absent: cannot read", 0), 0u) << error;
}

TEST(Settings, CurrentIsOneInstance) {
    // The same address both times, so a change made through one call is seen through the next.
    EXPECT_EQ(&Settings::current(), &Settings::current());
}

TEST(Settings, MaskedSecretKeepsFourCharacters) {
    // Characters count, not bytes: the five Japanese ones take 15 bytes in UTF-8 and four are
    // kept. The ellipsis appears only when something was cut, so abcd stays bare.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abcd", "abcd"},
        {"abcde", "abcd…"},
        {kKey, "0123…"},
        {"ヒントです", "ヒントで…"},
    };
    for (const auto& [secret, shown] : cases) EXPECT_EQ(maskedSecret(secret), shown) << secret;
}
