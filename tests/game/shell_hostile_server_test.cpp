// A maker's server on the path that answers the house-ad requests with decompression bombs, files
// that once froze the decoders, and scan bombs: the title still comes up and answers taps, logs
// each skipped picture, and the process stays small.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "game/scenes/title_scene.h"
#include "platform/picture_decode.h"
#include "shell_fixture.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/loopback_server.h"

namespace {

constexpr char kAd1[] = "/originalad/img/tollmeread1a.png";
constexpr char kAd2[] = "/originalad/img/tollmeread2a.png";
// The whole process stays under 200 MB; what the answers add, under 100 MB. With AddressSanitizer
// the process starts larger, so only what the answers add is bounded there.
constexpr long kMaxPeakKiB = 200 * 1024;
constexpr long kMaxGrowthKiB = 100 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Forgets the process's peak resident size so far, so the next reading covers only what follows.
bool resetPeakMemory() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return bool(f);
}

// A size from /proc/self/status in KiB (VmHWM the peak, VmRSS the present), or -1.
long statusKiB(const std::string& field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

std::string good() {
    std::vector<char> png = shell::pngBytes(64, 32, 0x00ff00ff);
    return std::string(png.begin(), png.end());
}

// The first half of a real JPEG.
std::string cutJpeg() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    std::vector<char> buffer(64 * 32 * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    std::string out;
    if (IMG_SaveJPG_RW(s, rw, 0, 90) == 0)
        out.assign(buffer.data(), std::size_t(SDL_RWtell(rw)) / 2);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

struct Bomb {
    const char* name;
    std::string body;
    bool button;  // a picture within the limit still comes up
};

void PrintTo(const Bomb& b, std::ostream* os) {
    *os << b.name;
}

std::vector<Bomb> bombs() {
    return {
        {"SvgDeclaring60000Square", hostile::svgBomb(), false},
        // About 4 MB on the wire.
        {"Png65535Square", hostile::png(65535, 65535, 65536ull * 10000), false},
        // About 850 KB on the wire.
        {"Png45000Square", hostile::png(45000, 45000, 45001ull * 3000), false},
        // The header says 64 x 32; the data would fill 4000 x 4000.
        {"PngUnderstatingItsRows", hostile::png(64, 32, 4001ull * 4000), false},
        // 44 bytes whose image data claims a megabyte: a decoder that reads on past the end
        // spins for ever.
        {"PngChunkPastTheEnd", hostile::pngChunkPastTheEnd(), false},
        // About 7 MB at the size limit: without a scan limit, minutes of work.
        {"JpegRepeatedScans", hostile::jpegRepeatedScans(4096, 4096, 200000), false},
        {"JpegLongestProgression", hostile::jpegLongestProgression(4096, 4096), false},
        {"JpegCutShort", cutJpeg(), false},
    };
}

class HostileServerTest : public ShellTest, public ::testing::WithParamInterface<Bomb> {};

class HostileServerTestNotWaiting : public ShellTest {
  protected:
    void TearDown() override {
        pf::PictureDecodes::get().setWaitForResults(true);
        ShellTest::TearDown();
    }
};

// Answers the two house-ad requests: ad 1 with `ad1`, ad 2 with a good picture.
testnet::LoopbackServer serve(const std::string& ad1) {
    const std::map<std::string, std::string> bodies = {{kAd1, ad1}, {kAd2, good()}};
    return testnet::LoopbackServer(
        [bodies](testnet::LoopbackServer&, int fd, const std::string& path) {
            auto it = bodies.find(path);
            const std::string body = it == bodies.end() ? std::string() : it->second;
            testnet::reply(
                fd, std::string(it == bodies.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                        "\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body);
        },
        std::chrono::seconds(20));
}

TEST_P(HostileServerTest, TitleComesUpAndSkipsThePicture) {
    testnet::LoopbackServer server = serve(GetParam().body);
    Settings::current().server = server.url();
    ASSERT_TRUE(resetPeakMemory());
    const long before = statusKiB("VmRSS");

    run(EscapeTitleScene::scene());
    tick(2);

    ASSERT_EQ(sceneName(), "EscapeTitleScene");
    EXPECT_NE(mainLayer()->getChildByTag(19), nullptr);
    EXPECT_EQ(mainLayer()->getChildByTag(18) != nullptr, GetParam().button);
    EXPECT_EQ(mentioned("picture tollmeread1a.png: "), !GetParam().button);
    EXPECT_EQ(linesStartingWith("画像データ取得失敗"), 0);
    const long peak = statusKiB("VmHWM");
    ASSERT_GT(peak, 0);
    ASSERT_GT(before, 0);
    EXPECT_LT(peak - before, kMaxGrowthKiB);
    if (!kSanitized) {
        EXPECT_LT(peak, kMaxPeakKiB);
    }
    std::printf("peak resident size %ld KiB, %ld KiB more than before the title\n", peak,
                peak - before);

    tapItem(5);  // Continue still works
    tick();
    EXPECT_EQ(sceneName(), "SplashScene");
}

INSTANTIATE_TEST_SUITE_P(Bombs, HostileServerTest, ::testing::ValuesIn(bombs()),
                         [](const auto& info) { return std::string(info.param.name); });

// As a window runs: frames do not wait for decodes, so the title answers a tap while the scan
// bomb is still being decoded, and the picture is skipped once it runs out of scans.
TEST_F(HostileServerTestNotWaiting, TitleAnswersTapsWhileAPictureDecodes) {
    testnet::LoopbackServer server = serve(hostile::jpegLongestProgression(4096, 4096));
    Settings::current().server = server.url();
    pf::PictureDecodes::get().setWaitForResults(false);
    run(EscapeTitleScene::scene());
    tick();  // the answers are in; ad 1 decodes on the worker
    tapItem(5);
    tick();
    EXPECT_EQ(sceneName(), "SplashScene");
    pf::PictureDecodes::get().dispatch(true);
    EXPECT_TRUE(mentioned("picture tollmeread1a.png: more scans than allowed"));
}

}  // namespace
