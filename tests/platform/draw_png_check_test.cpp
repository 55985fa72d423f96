// The PNG completeness check against real PNGs and the ways a file is spoilt.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/png_check.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/png_reference.h"

namespace {

// A PNG of noise, so its data does not compress to almost nothing.
std::vector<unsigned char> png(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    std::uint32_t seed = 12345;
    // A fixed seed makes the same noise on each run. The multiplication wraps, as unsigned
    // arithmetic may. Indexing straight through w * h relies on rows lying together without
    // padding, which holds at 4 bytes a pixel.
    for (int i = 0; i < w * h; ++i) px[i] = seed = seed * 1664525u + 1013904223u;
    // Noise may not shrink at all, so there is a fifth byte per pixel for filter bytes and deflate
    // overhead, and 4096 more for the chunks of tiny pictures.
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
    // Chunks start after the 8 signature bytes. Each takes 12 bytes besides its data: length, type
    // and checksum, 4 apiece.
    for (std::size_t at = 8; at + 12 <= p.size();) {
        const std::size_t len =
            std::size_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        if (std::string(reinterpret_cast<const char*>(&p[at + 4]), 4) == type) return at;
        at += len + 12;
    }
    // No chunk can start at 0, where the signature is, so 0 stands for not found. Callers use the
    // offset without checking it.
    return 0;
}

// Rewrites a chunk's checksum after its body was changed.
void fixCrc(std::vector<unsigned char>& p, std::size_t at) {
    const std::size_t len = std::size_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
    // The checksum covers the 4 type bytes and the data but not the length. The length is read
    // from the chunk itself, so it must be right before this is called.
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
        // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
        // joined before inflating.
        if (std::string(reinterpret_cast<const char*>(&p[at + 4]), 4) == "IDAT")
            packed.insert(packed.end(), &p[at + 8], &p[at + 8] + len);
        at += len + 12;
    }
    // Room for nearly 4096 rows of 4-byte pixels. A 300 x 200 picture needs 200 * 1201 = 240,200
    // bytes of it.
    std::vector<unsigned char> raw(std::size_t(w) * 4 * 4096);
    std::size_t rawSize = 0;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    EXPECT_EQ(libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), raw.data(),
                                         raw.size(), &rawSize),
              LIBDEFLATE_SUCCESS);
    libdeflate_free_decompressor(inflater);
    // A row is one filter byte and w * 4 bytes of pixels, so this holds for 8-bit RGBA without
    // interlacing. With a width of 300, row 54 starts at 54 * 1201 = 64,854.
    raw[std::size_t(row) * (w * 4 + 1)] = filter;
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<unsigned char> body(libdeflate_zlib_compress_bound(deflater, rawSize));
    const std::size_t bodySize =
        libdeflate_zlib_compress(deflater, raw.data(), rawSize, body.data(), body.size());
    libdeflate_free_compressor(deflater);
    EXPECT_GT(bodySize, 0u);

    // Keeps the signature and the whole IHDR chunk: 4 length, 4 type, 13 data and 4 checksum bytes
    // make 25. Chunks other than the image data are dropped.
    std::vector<unsigned char> out(p.begin(), p.begin() + std::ptrdiff_t(ihdr + 25));
    const unsigned char len[4] = {
        static_cast<unsigned char>(bodySize >> 24), static_cast<unsigned char>(bodySize >> 16),
        static_cast<unsigned char>(bodySize >> 8), static_cast<unsigned char>(bodySize)};
    const std::size_t idat = out.size();
    out.insert(out.end(), len, len + 4);
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), body.begin(), body.begin() + std::ptrdiff_t(bodySize));
    // Space for the checksum, which fixCrc then fills in; it writes in place and does not grow the
    // file.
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

// The PNG Paeth predictor: whichever of left, above and upper left is nearest to a + b - c. Ties
// go to a, then b, so the order of the comparisons matters. For 10, 20 and 12 the estimate is 18,
// the distances are 8, 2 and 6, and the result is 20.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Appends row x (n bytes), after its filter byte, filtered with `type` against the row above.
void appendFiltered(std::vector<unsigned char>& raw, const unsigned char* x,
                    const unsigned char* up, std::size_t n, std::size_t bpp, int type) {
    raw.push_back(static_cast<unsigned char>(type));
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes to the left of the first pixel count as zero. Prediction uses the unfiltered bytes
        // of both rows, as a decoder will have them when it undoes the filter.
        const int left = i >= bpp ? x[i - bpp] : 0, upLeft = i >= bpp ? up[i - bpp] : 0;
        const int predicted = type == 1   ? left
                              : type == 2 ? up[i]
                              : type == 3 ? (left + up[i]) / 2
                              : type == 4 ? paeth(left, up[i], upLeft)
                                          : 0;
        // The difference is kept modulo 256: a byte of 5 predicted as 10 is stored as 251, and
        // adding 10 back gives 5 again.
        raw.push_back(static_cast<unsigned char>(x[i] - predicted));
    }
}

std::vector<unsigned char> deflated(const std::vector<unsigned char>& raw) {
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<unsigned char> body(libdeflate_zlib_compress_bound(deflater, raw.size()));
    // The buffer was sized for the worst case and is cut here to what the compressor wrote. The
    // result has the zlib wrapper that IDAT data needs.
    body.resize(
        libdeflate_zlib_compress(deflater, raw.data(), raw.size(), body.data(), body.size()));
    libdeflate_free_compressor(deflater);
    return body;
}

std::vector<unsigned char> ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour,
                                bool interlaced = false) {
    std::vector<unsigned char> out;
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    // With the two sizes this makes the 13 bytes of IHDR data.
    out.insert(out.end(), {static_cast<unsigned char>(depth), static_cast<unsigned char>(colour), 0,
                           0, static_cast<unsigned char>(interlaced)});
    return out;
}

// A PNG of these chunks, with their checksums, then IEND.
using Chunk = std::pair<const char*, std::vector<unsigned char>>;
// Chunks are written in the order given, so callers must put IHDR first, and PLTE and tRNS ahead
// of IDAT.
std::vector<unsigned char> pngFile(const std::vector<Chunk>& chunks) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto add = [&](const char* type, const std::vector<unsigned char>& data) {
        const std::size_t at = out.size();
        for (int i = 3; i >= 0; --i) {
            out.push_back(static_cast<unsigned char>(data.size() >> (8 * i)));
        }
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), 4, 0);
        fixCrc(out, at);
    };
    for (const auto& [type, data] : chunks) add(type, data);
    add("IEND", {});
    return out;
}

// A PNG of known pixels (RGBA, or RGB without alpha) whose row y uses filter type y % 5, so every
// kind is there; written here, not by the image library, whose writer picks filters itself.
std::vector<unsigned char> filteredPng(int w, int h, bool alpha, std::vector<unsigned char>* rgba) {
    const std::size_t bpp = alpha ? 4 : 3, n = std::size_t(w) * bpp;
    std::vector<unsigned char> pixels(n * h), raw;
    std::uint32_t seed = 99;
    for (auto& b : pixels)
        b = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
    const std::vector<unsigned char> zeros(n, 0);
    for (int y = 0; y < h; ++y) {
        // The first row has no row above and is filtered against zeros. A picture needs at least
        // five rows to contain all five filter types.
        appendFiltered(raw, &pixels[y * n], y ? &pixels[(y - 1) * n] : zeros.data(), n, bpp, y % 5);
    }
    rgba->clear();
    for (std::size_t i = 0; i < pixels.size(); i += bpp) {
        rgba->insert(rgba->end(), &pixels[i], &pixels[i] + 3);
        // RGB pictures are expected to decode as fully opaque.
        rgba->push_back(alpha ? pixels[i + 3] : 255);
    }
    return pngFile({{"IHDR", ihdr(std::uint32_t(w), std::uint32_t(h), 8, alpha ? 6 : 2)},
                    {"IDAT", deflated(raw)}});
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
    // With 1201 bytes a row, row 54 covers offset 65,536 and row 109 covers 131,072, so these two
    // straddle block edges; 0 and 199 are the first and last rows. Filter 4 is the highest PNG
    // defines and 5 the first invalid one. Changing the filter alters the pixels, but the picture
    // stays whole.
    for (int row : {0, 54, 109, 199}) {
        EXPECT_TRUE(whole(withRowFilter(p, row, 4))) << "row " << row;
        EXPECT_FALSE(whole(withRowFilter(p, row, 5))) << "row " << row;
    }
}

// What pngDecode gives: the pixels, or nothing with why.
struct Decoded {
    bool ok = false;
    std::string why;
    std::vector<unsigned char> rgba;
};

Decoded decode(const std::vector<unsigned char>& p, const pf::DecodeBudget& budget = {}) {
    Decoded d;
    d.ok = pf::pngDecode(
        p.data(), p.size(), budget,
        [&](int w, int h, std::size_t* pitch) {
            // Filled with a nonzero pattern, so pixels the decoder leaves unwritten do not pass
            // for black or transparent ones. The returned pointer stays valid because the vector
            // is not resized again during the decode.
            d.rgba.assign(std::size_t(w) * h * 4, 0xcd);
            *pitch = std::size_t(w) * 4;
            return d.rgba.data();
        },
        &d.why);
    return d;
}

TEST(PngDecode, TruecolourPicturesDecodeToTheirPixels) {
    for (bool alpha : {true, false}) {
        for (auto [w, h] : {std::pair{1, 1}, {5, 7}, {129, 97}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (alpha ? " RGBA" : " RGB"));
            std::vector<unsigned char> want;
            const std::vector<unsigned char> p = filteredPng(w, h, alpha, &want);
            const Decoded d = decode(p);
            ASSERT_TRUE(d.ok) << d.why;
            EXPECT_TRUE(d.rgba == want);
            // Decoding with the reference as well shows that the expected pixels and the filters
            // written here are right, not merely that they agree with the decoder under test.
            EXPECT_TRUE(reference::decode(p.data(), p.size()).rgba == want);
        }
    }
}

// A PNG of any kind with random samples and a different filter on each row.
struct Kind {
    int colour, depth;
    bool interlaced, key;
};

std::vector<unsigned char> anyPng(const Kind& k, std::uint32_t w, std::uint32_t h,
                                  std::uint32_t seed) {
    const int channels = k.colour == 2 ? 3 : k.colour == 4 ? 2 : k.colour == 6 ? 4 : 1;
    // Filters look back by whole bytes, at least one: a 1-bit grey pixel gives 1 / 8 = 0 and is
    // raised to 1, while 16-bit RGB gives 6.
    const std::size_t bpp = std::max(1, channels * k.depth / 8);
    auto next = [&] {
        return static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
    };
    // The seven Adam7 passes, as first column, first row, column step and row step.
    static const std::uint32_t kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                              {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                              {0, 1, 1, 2}};
    static const std::uint32_t kWhole[1][4] = {{0, 0, 1, 1}};
    std::vector<unsigned char> raw;
    const int passes = k.interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const std::uint32_t* p = k.interlaced ? kPass[pass] : kWhole[0];
        // The number of columns in this pass, rounded up: 33 wide in the first pass gives (33 + 7)
        // / 8 = 5. The comparison comes first because the unsigned subtraction would wrap where a
        // pass starts beyond the picture, as the second does at a width of 3.
        const std::uint32_t pw = w > p[0] ? (w - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint32_t ph = h > p[1] ? (h - p[1] + p[3] - 1) / p[3] : 0;
        // A pass without pixels adds nothing to the data, not even filter bytes.
        if (!pw || !ph) continue;
        // Samples under 8 bits are packed, and a row ends on a whole byte: 33 pixels of 1 bit take
        // 5 bytes. The spare bits are random too, so a decoder that let them through would show
        // it.
        const std::size_t n = (std::size_t(pw) * channels * k.depth + 7) / 8;
        // Each pass is filtered as a picture of its own, so its first row again has zeros above
        // it.
        std::vector<unsigned char> up(n, 0), x(n);
        for (std::uint32_t y = 0; y < ph; ++y) {
            for (auto& b : x) b = next();
            appendFiltered(raw, x.data(), up.data(), n, bpp, int(y % 5));
            up = x;
        }
    }
    std::vector<Chunk> chunks = {{"IHDR", ihdr(w, h, k.depth, k.colour, k.interlaced)}};
    if (k.colour == 3) {
        // Three bytes for each of 2^depth colours, 12 at depth 2, so no random index can fall
        // outside the palette.
        std::vector<unsigned char> palette(3u << k.depth);
        for (auto& b : palette) b = next();
        chunks.emplace_back("PLTE", palette);
    }
    if (k.key) {
        std::vector<unsigned char> key;
        if (k.colour == 3) {
            // Alpha for about half the palette, 9 of 16 entries at depth 4. PNG lets the list be
            // shorter than the palette and treats the remaining entries as opaque.
            for (int i = 0; i < (1 << k.depth) / 2 + 1; ++i) key.push_back(next());
        } else {
            // Some pixels match a random sample value (the 16-bit ones only by chance).
            for (int i = 0; i < (k.colour == 2 ? 3 : 1); ++i) {
                // The key takes two bytes per channel at any depth, high byte first. The mask
                // keeps it within the sample range, 0 to 15 at depth 4.
                const unsigned v = k.depth == 16 ? 0x1234 : (next() & ((1u << k.depth) - 1));
                key.push_back(static_cast<unsigned char>(v >> 8));
                key.push_back(static_cast<unsigned char>(v));
            }
        }
        chunks.emplace_back("tRNS", key);
    }
    chunks.emplace_back("IDAT", deflated(raw));
    return pngFile(chunks);
}

TEST(PngDecode, EveryKindDecodesToWhatLibpngGives) {
    std::vector<Kind> kinds;
    const std::vector<std::pair<int, std::vector<int>>> depths = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& [colour, list] : depths) {
        for (int depth : list) {
            for (bool interlaced : {false, true}) {
                for (bool key : {false, true}) {
                    // PNG does not allow tRNS with the colour types that have their own alpha
                    // channel.
                    if (key && (colour == 4 || colour == 6)) continue;
                    kinds.push_back({colour, depth, interlaced, key});
                }
            }
        }
    }
    // Each picture gets its own seed, and the sequence is the same on every run, so a failure can
    // be repeated.
    int seed = 1;
    for (const Kind& k : kinds) {
        for (auto [w, h] : {std::pair{1u, 1u}, {3u, 5u}, {33u, 17u}}) {
            SCOPED_TRACE("colour " + std::to_string(k.colour) + " depth " +
                         std::to_string(k.depth) + (k.interlaced ? " interlaced" : "") +
                         (k.key ? " keyed" : "") + " " + std::to_string(w) + "x" +
                         std::to_string(h));
            const std::vector<unsigned char> p = anyPng(k, w, h, std::uint32_t(seed++));
            const reference::Png want = reference::decode(p.data(), p.size());
            // Checked before the decoder under test, so a picture built wrongly here is not taken
            // for a decoder failure.
            ASSERT_TRUE(want.ok) << want.error;
            const Decoded got = decode(p);
            ASSERT_TRUE(got.ok) << got.why;
            EXPECT_TRUE(got.rgba == want.rgba);
            EXPECT_TRUE(whole(p));
        }
    }
}

// The image data inflated to more or fewer bytes than the rows need: refused, and no pixel of the
// picture decoded before it (whose rows are still in the decoder's buffer) comes through.
TEST(PngDecode, ImageDataOfAnotherLengthIsRefused) {
    std::vector<unsigned char> green;
    const std::vector<unsigned char> first = filteredPng(40, 50, true, &green);
    ASSERT_TRUE(decode(first).ok);
    for (long extra : {1000L, 1L, -1L, -41L}) {
        SCOPED_TRACE(extra);
        // The sum is done in signed arithmetic because `extra` can be negative. The full size is
        // 50 * 161 = 8050 bytes, so the cases run from 9050 down to 8009.
        const std::size_t size = std::size_t(long(50 * (40 * 4 + 1)) + extra);
        const std::string data = hostile::zeroStream(size);
        const std::vector<unsigned char> out =
            pngFile({{"IHDR", ihdr(40, 50, 8, 6)},
                     {"IDAT", std::vector<unsigned char>(data.begin(), data.end())}});
        const Decoded d = decode(out);
        EXPECT_FALSE(d.ok);
        EXPECT_FALSE(whole(out));
        EXPECT_NE(d.why.find(extra > 0 ? "more image data" : "not enough image data"),
                  std::string::npos)
            << d.why;
        // The reference is held to refusing data that is too short; what it does with surplus data
        // is left open.
        EXPECT_FALSE(reference::decode(out.data(), out.size()).ok && extra < 0);
    }
}

TEST(PngDecode, ADecodeOverItsBudgetIsRefused) {
    std::vector<unsigned char> pixels;
    const std::vector<unsigned char> p = filteredPng(64, 64, true, &pixels);
    // 16,384 bytes for the pixels and 64 rows of 257 bytes, filter byte included, for the inflated
    // data: 32,832 in all. The next decode gets room for the pixels alone and must fail on memory.
    ASSERT_TRUE(decode(p, pf::DecodeBudget{64 * 64 * 4 + 64 * 257}).ok);
    const Decoded small = decode(p, pf::DecodeBudget{64 * 64 * 4});
    EXPECT_FALSE(small.ok);
    EXPECT_NE(small.why.find("memory"), std::string::npos) << small.why;
    // Memory is ample here and the time allowed is negative, so the deadline has already passed
    // and time is the one limit that can refuse it.
    const Decoded late =
        decode(p, pf::DecodeBudget::of(std::size_t(1) << 30, std::chrono::milliseconds(-1)));
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.why.find("longer"), std::string::npos) << late.why;
}

TEST_P(PngCheckTest, ASpoiltPictureIsNotWholeAndNeitherDecoderTakesIt) {
    std::vector<unsigned char> p = png(64, 32);
    GetParam().spoil(p);
    EXPECT_FALSE(whole(p));
    EXPECT_FALSE(decode(p).ok);
    EXPECT_FALSE(reference::decode(p.data(), p.size()).ok);
}

// Each entry damages a good 64 x 32 picture in place. The first two leave the stored checksum
// alone: one cuts the file 100 bytes into the image data, the other flips a byte within it.
INSTANTIATE_TEST_SUITE_P(
    Files, PngCheckTest,
    ::testing::Values(Spoil{"CutInTheImageData",
                            [](auto& p) { p.resize(chunk(p, "IDAT") + 8 + 100); }},
                      Spoil{"ChecksumWrong", [](auto& p) { p[chunk(p, "IDAT") + 8 + 50] ^= 0xff; }},
                      Spoil{"DataThatDoesNotInflate",
                            [](auto& p) {
                                const std::size_t at = chunk(p, "IDAT");
                                // Skips the 8 bytes of chunk header and the 2 of zlib header. The
                                // first deflate bits then read as block type 3, which is reserved,
                                // so inflating must fail.
                                for (int i = 0; i < 40; ++i) p[at + 8 + 2 + i] = 0xff;
                                // With the checksum made right again, the refusal has to come from
                                // the data itself.
                                fixCrc(p, at);
                            }},
                      Spoil{"TooFewRows",
                            [](auto& p) {
                                // The header says twice the rows the data holds.
                                const std::size_t at = chunk(p, "IHDR");
                                // The lowest byte of the height, the last of the 8 size bytes: 32
                                // becomes 64.
                                p[at + 8 + 7] = 64;
                                fixCrc(p, at);
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
