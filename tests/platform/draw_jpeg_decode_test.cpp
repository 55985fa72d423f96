// The JPEG decoder: real pictures decode, and damaged ones, scan bombs and decodes over their
// budget are refused rather than shown in part.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/jpeg_decode.h"
#include "tests/support/hostile_pictures.h"

namespace {

struct Decoded {
    bool ok = false;
    std::string why;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Decoded decode(const std::string& bytes, const pf::DecodeBudget& budget = {}) {
    Decoded d;
    d.ok = pf::jpegDecode(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), budget,
        [&](int w, int h, std::size_t* pitch) {
            d.width = w;
            d.height = h;
            d.rgba.assign(std::size_t(w) * h * 4, 0);
            *pitch = std::size_t(w) * 4;
            return d.rgba.data();
        },
        &d.why);
    return d;
}

// A solid colour, written by SDL_image's encoder.
std::string solidJpeg(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    std::vector<char> buffer(std::size_t(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    std::string out;
    if (IMG_SaveJPG_RW(s, rw, 0, 95) == 0) out.assign(buffer.data(), std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST(JpegDecode, PicturesDecodeToTheirColours) {
    const Decoded d = decode(solidJpeg(40, 24, 0x33, 0x66, 0xcc));
    ASSERT_TRUE(d.ok) << d.why;
    ASSERT_EQ(d.width, 40);
    ASSERT_EQ(d.height, 24);
    const unsigned char* mid = &d.rgba[(12 * 40 + 20) * 4];
    EXPECT_NEAR(mid[0], 0x33, 4);
    EXPECT_NEAR(mid[1], 0x66, 4);
    EXPECT_NEAR(mid[2], 0xcc, 4);
    EXPECT_EQ(mid[3], 255);
    // A progression of two scans, within the limit: all-zero blocks are mid grey.
    const Decoded grey = decode(
        hostile::progressiveJpeg(64, 48, {hostile::scan(0, 0, 0, 0), hostile::scan(1, 63, 0, 0)}));
    ASSERT_TRUE(grey.ok) << grey.why;
    EXPECT_EQ(grey.rgba[0], 128);
    EXPECT_EQ(grey.rgba[(47 * 64 + 63) * 4 + 2], 128);
}

TEST(JpegDecode, DamagedPicturesAndScanBombsAreRefused) {
    const std::string good = solidJpeg(64, 64, 0x33, 0x66, 0xcc);
    std::string spoilt = good;
    for (std::size_t i = spoilt.size() / 2; i < spoilt.size() / 2 + 16; ++i) spoilt[i] = '\x00';
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"CutShort", good.substr(0, good.size() * 2 / 3), "cut short"},
        {"HeaderOnly", good.substr(0, 200), "cut short"},
        {"LongestProgression", hostile::jpegLongestProgression(512, 512), "more scans"},
        {"LongestProgressionAtTheLimit", hostile::jpegLongestProgression(4096, 4096), "more scans"},
        // About 7 MB: the DC scan, then the same AC scan 199,999 times.
        {"RepeatedScans", hostile::jpegRepeatedScans(4096, 4096, 200000), "more scans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const Decoded d = decode(c.bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_NE(d.why.find(c.why), std::string::npos) << d.why;
        std::printf("%s: %zu bytes refused in %.3f s: %s\n", c.name, c.bytes.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    d.why.c_str());
    }
    // Damage inside the data is refused or decodes whole; it never fails the process.
    const Decoded damaged = decode(spoilt);
    if (!damaged.ok) {
        EXPECT_FALSE(damaged.why.empty());
    }
}

TEST(JpegDecode, ADecodeOverItsBudgetIsRefused) {
    const std::string big = hostile::progressiveJpeg(
        1024, 1024, {hostile::scan(0, 0, 0, 0), hostile::scan(1, 63, 0, 0)});
    ASSERT_TRUE(decode(big, pf::DecodeBudget{std::size_t(24) << 20}).ok);
    // The pixels alone would fit; the whole picture's coefficients, which a progressive decode
    // keeps, would not.
    const Decoded tight = decode(big, pf::DecodeBudget{std::size_t(5) << 20});
    EXPECT_FALSE(tight.ok);
    EXPECT_NE(tight.why.find("memory"), std::string::npos) << tight.why;
    const Decoded late =
        decode(big, pf::DecodeBudget::of(std::size_t(1) << 30, std::chrono::milliseconds(-1)));
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.why.find("longer"), std::string::npos) << late.why;
}

}  // namespace
