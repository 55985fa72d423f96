// The bridge on hosts without Android: the API level from the settings, pages through the
// host's opener, and the message font that follows the level.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bridge_fixture.h"
#include "platform/page_opener.h"

TEST_F(BridgeTest, MessageFontFollowsTheLevelAskedEachTime) {
    const std::pair<int, const char*> cases[] = {
        {0, "fonts/ipamp.ttf"}, {18, "fonts/ipamp.ttf"}, {19, "arial"},
        {23, "arial"},          {18, "fonts/ipamp.ttf"},  // and back: nothing is remembered
    };
    for (const auto& [level, font] : cases) {
        Settings::current().apiLevel = level;
        EXPECT_EQ(messageFont(), font) << level;
        EXPECT_EQ(OriginalAndroidService::androidVersionCheck(), level);
    }
    // Each ask went over the bridge.
    EXPECT_EQ(count("trace: bridge androidVersionCheck 18"), 4);
    EXPECT_EQ(count("trace: bridge androidVersionCheck 0"), 2);
}

TEST_F(BridgeTest, ScaledFontSizeIsDesignWidthOver480) {
    EXPECT_FLOAT_EQ(scaledFontSize(480), 854);
    EXPECT_FLOAT_EQ(scaledFontSize(24), 42.7f);
    EXPECT_FLOAT_EQ(scaledFontSize(0), 0);
}

TEST_F(BridgeTest, OriginalAdLogsAndOpensOnlyWebPages) {
    std::vector<std::string> opened;
    OriginalAndroidService::setPageOpener([&](const std::string& url) { opened.push_back(url); });
    const std::pair<std::string, bool> cases[] = {
        {"http://127.0.0.1:8080/originalad/tollmere/android/ad1/", true},
        {"https://example.jp/ヒント/", true},
        {"HTTP://EXAMPLE.JP/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"http:/one-slash", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        opened.clear();
        lines_.clear();
        OriginalAndroidService::originalAd(url.c_str());
        // The diagnostic line exactly, full-width colon and all; then the trace.
        ASSERT_GE(lines_.size(), 2u) << url;
        EXPECT_EQ(lines_[0], "url：" + url);
        EXPECT_EQ(lines_[1], "trace: bridge originalAd " + url);
        EXPECT_EQ(opened, opens ? std::vector<std::string>{url} : std::vector<std::string>{});
        EXPECT_EQ(anyContains("not opened"), !opens) << url;
    }
}

TEST_F(BridgeTest, OriginalAdWithoutOpenerOnlyLogs) {
    OriginalAndroidService::originalAd("http://example.jp/");
    EXPECT_EQ(count("url：http://example.jp/"), 1);
    OriginalAndroidService::originalAd(nullptr);
    EXPECT_EQ(count("url："), 1);
}

// The desktop opener with a stand-in xdg-open first on the PATH, which writes the arguments it
// got into a FIFO: the real one never runs, and the URL must arrive as one argument, untouched
// by any shell.
TEST_F(BridgeTest, DesktopOpenerPassesTheUrlAsOneArgument) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("tollmere-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path fifo = dir / "args";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << fifo.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    pf::openPageOnDesktop("file:///etc/passwd");  // refused: nothing is started
    const std::string url = "http://example.jp/a b;$(false)'\"&x=ヒント";
    pf::openPageOnDesktop(url);

    // Wait on the FIFO itself (ten seconds at most), not on the clock.
    std::string got;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char buffer[512];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, std::size_t(n));
    }
    close(fd);
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);

    EXPECT_EQ(got, "1|" + url + "|");
    EXPECT_TRUE(anyContains("not opened: file:///etc/passwd"));
}
