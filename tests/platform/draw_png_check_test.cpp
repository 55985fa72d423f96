// The PNG completeness check against real PNGs and the ways a file is spoilt.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/png_check.h"

namespace {

// A PNG of noise, so its data does not compress to almost nothing.
std::vector<unsigned char> png(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    std::uint32_t seed = 12345;
    for (int i = 0; i < w * h; ++i) px[i] = seed = seed * 1664525u + 1013904223u;
    std::vector<unsigned char> buffer(std::size_t(w) * h * 5 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buffer.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

// The offset of the first chunk of this type.
std::size_t chunk(const std::vector<unsigned char>& p, const char* type) {
    for (std::size_t at = 8; at + 12 <= p.size();) {
        const std::size_t len =
            std::size_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        if (std::string(reinterpret_cast<const char*>(&p[at + 4]), 4) == type) return at;
        at += len + 12;
    }
    return 0;
}

// Rewrites a chunk's checksum after its body was changed.
void fixCrc(std::vector<unsigned char>& p, std::size_t at) {
    const std::size_t len = std::size_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
    const std::uint32_t crc = libdeflate_crc32(0, &p[at + 4], len + 4);
    for (int i = 0; i < 4; ++i)
        p[at + 8 + len + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
}

// The picture with row `row`'s filter type set to `filter`: its image data inflated, changed,
// deflated again and written as one chunk.
std::vector<unsigned char> withRowFilter(const std::vector<unsigned char>& p, int row,
                                         unsigned char filter) {
    const std::size_t ihdr = chunk(p, "IHDR");
    const std::uint32_t w =
        std::uint32_t(p[ihdr + 8]) << 24 | p[ihdr + 9] << 16 | p[ihdr + 10] << 8 | p[ihdr + 11];
    std::vector<unsigned char> packed;
    for (std::size_t at = 8; at + 12 <= p.size();) {
        const std::size_t len =
            std::size_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        if (std::string(reinterpret_cast<const char*>(&p[at + 4]), 4) == "IDAT")
            packed.insert(packed.end(), &p[at + 8], &p[at + 8] + len);
        at += len + 12;
    }
    std::vector<unsigned char> raw(std::size_t(w) * 4 * 4096);
    std::size_t rawSize = 0;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    EXPECT_EQ(libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), raw.data(),
                                         raw.size(), &rawSize),
              LIBDEFLATE_SUCCESS);
    libdeflate_free_decompressor(inflater);
    raw[std::size_t(row) * (w * 4 + 1)] = filter;
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<unsigned char> body(libdeflate_zlib_compress_bound(deflater, rawSize));
    const std::size_t bodySize =
        libdeflate_zlib_compress(deflater, raw.data(), rawSize, body.data(), body.size());
    libdeflate_free_compressor(deflater);
    EXPECT_GT(bodySize, 0u);

    std::vector<unsigned char> out(p.begin(), p.begin() + std::ptrdiff_t(ihdr + 25));
    const unsigned char len[4] = {
        static_cast<unsigned char>(bodySize >> 24), static_cast<unsigned char>(bodySize >> 16),
        static_cast<unsigned char>(bodySize >> 8), static_cast<unsigned char>(bodySize)};
    const std::size_t idat = out.size();
    out.insert(out.end(), len, len + 4);
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), body.begin(), body.begin() + std::ptrdiff_t(bodySize));
    out.insert(out.end(), 4, 0);
    fixCrc(out, idat);
    const std::size_t iend = out.size();
    out.insert(out.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0});
    fixCrc(out, iend);
    return out;
}

bool whole(const std::vector<unsigned char>& p) {
    std::string why;
    return pf::pngIsWhole(p.data(), p.size(), &why);
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A PNG of known pixels (RGBA, or RGB without alpha) whose row y uses filter type y % 5, so every
// kind is there; written here, not by the image library, whose writer picks filters itself.
std::vector<unsigned char> filteredPng(int w, int h, bool alpha, std::vector<unsigned char>* rgba) {
    const std::size_t bpp = alpha ? 4 : 3, n = std::size_t(w) * bpp;
    std::vector<unsigned char> pixels(n * h), raw;
    std::uint32_t seed = 99;
    for (auto& b : pixels)
        b = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
    for (int y = 0; y < h; ++y) {
        const unsigned char* x = &pixels[y * n];
        const std::vector<unsigned char> zeros(n, 0);
        const unsigned char* up = y ? &pixels[(y - 1) * n] : zeros.data();
        const int type = y % 5;
        raw.push_back(static_cast<unsigned char>(type));
        for (std::size_t i = 0; i < n; ++i) {
            const int left = i >= bpp ? x[i - bpp] : 0, upLeft = i >= bpp ? up[i - bpp] : 0;
            const int predicted = type == 1   ? left
                                  : type == 2 ? up[i]
                                  : type == 3 ? (left + up[i]) / 2
                                  : type == 4 ? paeth(left, up[i], upLeft)
                                              : 0;
            raw.push_back(static_cast<unsigned char>(x[i] - predicted));
        }
    }
    rgba->clear();
    for (std::size_t i = 0; i < pixels.size(); i += bpp) {
        rgba->insert(rgba->end(), &pixels[i], &pixels[i] + 3);
        rgba->push_back(alpha ? pixels[i + 3] : 255);
    }
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<unsigned char> body(libdeflate_zlib_compress_bound(deflater, raw.size()));
    body.resize(
        libdeflate_zlib_compress(deflater, raw.data(), raw.size(), body.data(), body.size()));
    libdeflate_free_compressor(deflater);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [&](std::size_t v) {
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        const std::size_t at = out.size();
        put32(data.size());
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), 4, 0);
        fixCrc(out, at);
    };
    std::vector<unsigned char> ihdr;
    for (std::size_t v : {std::size_t(w), std::size_t(h)})
        for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<unsigned char>(v >> (8 * i)));
    ihdr.insert(ihdr.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", body);
    chunk("IEND", {});
    return out;
}

struct Spoil {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> spoil;
};

class PngCheckTest : public ::testing::TestWithParam<Spoil> {};

TEST(PngCheck, PicturesTheImageLibraryWroteAreWhole) {
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 32}, {300, 200}}) {
        EXPECT_TRUE(whole(png(w, h))) << w << "x" << h;
    }
}

TEST(PngCheck, EveryRowsFilterTypeIsChecked) {
    // 300 × 200 inflates to about 240 KB, past the check's 64 KB blocks.
    const std::vector<unsigned char> p = png(300, 200);
    for (int row : {0, 54, 109, 199}) {
        EXPECT_TRUE(whole(withRowFilter(p, row, 4))) << "row " << row;
        EXPECT_FALSE(whole(withRowFilter(p, row, 5))) << "row " << row;
    }
}

// The plain truecolour kind is decoded without the image library, to its very pixels, which are
// also what the image library gives; other kinds are left to it.
TEST(PngDecode, TruecolourPicturesDecodeToTheirPixels) {
    for (bool alpha : {true, false}) {
        for (auto [w, h] : {std::pair{1, 1}, {5, 7}, {129, 97}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (alpha ? " RGBA" : " RGB"));
            std::vector<unsigned char> want;
            const std::vector<unsigned char> p = filteredPng(w, h, alpha, &want);
            std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
            ASSERT_TRUE(
                pf::pngDecodeSimple(p.data(), p.size(), w, h, rgba.data(), std::size_t(w) * 4));
            EXPECT_TRUE(rgba == want);
            // Told another size, it leaves the picture to the full decoder.
            EXPECT_FALSE(pf::pngDecodeSimple(p.data(), p.size(), w + 1, h, rgba.data(),
                                             std::size_t(w + 1) * 4));
            SDL_RWops* rw = SDL_RWFromConstMem(p.data(), int(p.size()));
            SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
            SDL_RWclose(rw);
            ASSERT_NE(loaded, nullptr);
            SDL_Surface* library = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            for (int y = 0; y < h; ++y) {
                ASSERT_EQ(
                    std::memcmp(want.data() + std::size_t(y) * w * 4,
                                static_cast<unsigned char*>(library->pixels) + y * library->pitch,
                                std::size_t(w) * 4),
                    0)
                    << "row " << y;
            }
            SDL_FreeSurface(library);
        }
    }
    // A grey picture is another kind; a spoilt one is refused.
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
    std::vector<unsigned char> buffer(4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SavePNG_RW(grey, rw, 0);
    buffer.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(grey);
    std::vector<unsigned char> rgba(64 * 64 * 4), pixels;
    EXPECT_FALSE(pf::pngDecodeSimple(buffer.data(), buffer.size(), 4, 4, rgba.data(), 16));
    std::vector<unsigned char> cut = filteredPng(64, 64, true, &pixels);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(pf::pngDecodeSimple(cut.data(), cut.size(), 64, 64, rgba.data(), 256));
}

TEST_P(PngCheckTest, ASpoiltPictureIsNotWholeAndNeitherDecoderTakesIt) {
    std::vector<unsigned char> p = png(64, 32);
    GetParam().spoil(p);
    EXPECT_FALSE(whole(p));
    // What the check refuses, the decoder refuses too.
    SDL_RWops* rw = SDL_RWFromConstMem(p.data(), int(p.size()));
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    EXPECT_EQ(s, nullptr);
    if (s) SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngCheckTest,
    ::testing::Values(Spoil{"CutInTheImageData",
                            [](auto& p) { p.resize(chunk(p, "IDAT") + 8 + 100); }},
                      Spoil{"ChecksumWrong", [](auto& p) { p[chunk(p, "IDAT") + 8 + 50] ^= 0xff; }},
                      Spoil{"DataThatDoesNotInflate",
                            [](auto& p) {
                                const std::size_t at = chunk(p, "IDAT");
                                for (int i = 0; i < 40; ++i) p[at + 8 + 2 + i] = 0xff;
                                fixCrc(p, at);
                            }},
                      Spoil{"TooFewRows",
                            [](auto& p) {
                                // The header says twice the rows the data holds.
                                const std::size_t at = chunk(p, "IHDR");
                                p[at + 8 + 7] = 64;
                                fixCrc(p, at);
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
