// The PNG completeness check against real PNGs and the ways a file is spoilt.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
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
