// The picture header check, and pictures that fail it: downloads and asset files alike are only
// decoded as PNG or JPEG of at most 4096 x 4096.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/image_header.h"
#include "platform/picture_decode.h"
#include "platform/texture.h"
#include "tests/support/hostile_pictures.h"

namespace {

using pf::PictureFormat;
using pf::PictureHeader;

// A JPEG head: SOI, the given segments, then a frame header (marker sof) of that size.
std::string jpeg(unsigned sof, unsigned width, unsigned height, const std::string& before = {}) {
    // Fields are big-endian and height comes before width, as a JPEG frame header has them. The
    // length 17 counts its own 2 bytes, 1 for precision, 4 for the size, 1 for the component count
    // and 3 for each of the three components. `before` lands right after SOI, so passing two 0xff
    // bytes puts fill bytes in front of the frame marker.
    std::string out = "\xff\xd8";
    out += before;
    out += char(0xff);
    out += char(sof);
    // The explicit length matters: the literal starts with a zero byte, so without it the string
    // would come out empty.
    out += std::string("\x00\x11\x08", 3);  // length 17, 8-bit samples
    out += char(height >> 8);
    out += char(height & 0xff);
    out += char(width >> 8);
    out += char(width & 0xff);
    out += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return out;
}

// A JFIF APP0 segment, for heads where the reader has to step over another segment to reach the
// frame. Its length 0x0010 counts the 2 length bytes and 14 more; with the 2 marker bytes that
// makes the 18 given to the constructor, which the embedded zeros make necessary.
std::string app0() {
    return std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
}

// A real picture of that size, encoded by SDL_image.
std::string encoded(int w, int h, bool asJpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    // A raw pixel value, not one mapped through the format, so which channel gets which byte
    // depends on byte order. The tests compare format and size, not colour.
    SDL_FillRect(s, nullptr, 0x336699ff);
    std::vector<char> buffer(std::size_t(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    int rc = asJpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
    std::string out;
    // The save is told not to free the stream, so its position still gives the number of bytes
    // written; it has to be read before the close. A failed save leaves the result empty.
    if (rc == 0) out.assign(buffer.data(), std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    bool ok;
    PictureFormat format;
    int width, height;
};

std::vector<HeaderCase> headerCases() {
    std::string png = hostile::png(64, 32, 0);
    std::string badCrc = png;
    // Byte 30 is in the IHDR checksum: 8 signature bytes, 4 of length, 4 of type and 13 of data
    // put the checksum at 29 to 32. The size fields stay valid, so the checksum alone is wrong.
    badCrc[30] ^= 1;
    std::string notIhdr = png;
    // Byte 12 is the first letter of the first chunk's type, after the signature and the length.
    notIhdr[12] = 'X';
    // Refused cases leave format and size blank because the test does not read them. Some cuts are
    // exact: 28 bytes of PNG stop one short of the end of the IHDR data, and 8 bytes of JPEG stop
    // between the two height bytes. The bad segments claim 0x4000 bytes with three present, or a
    // length of 1, less than the length field itself takes.
    return {
        {"EncodedPng", encoded(64, 32, false), true, PictureFormat::Png, 64, 32},
        {"EncodedJpeg", encoded(40, 24, true), true, PictureFormat::Jpeg, 40, 24},
        {"PngAtTheLimit", hostile::png(4096, 4096, 0), true, PictureFormat::Png, 4096, 4096},
        {"PngOneTooWide", hostile::png(4097, 1, 0), false, {}, 0, 0},
        {"PngOneTooHigh", hostile::png(1, 4097, 0), false, {}, 0, 0},
        {"PngHuge", hostile::png(65535, 65535, 0), false, {}, 0, 0},
        {"PngTopBitSet", hostile::png(0x80000001u, 1, 0), false, {}, 0, 0},
        {"PngZeroWidth", hostile::png(0, 10, 0), false, {}, 0, 0},
        {"PngDamagedHeader", badCrc, false, {}, 0, 0},
        {"PngWithoutIhdrFirst", notIhdr, false, {}, 0, 0},
        {"PngCutShort", png.substr(0, 28), false, {}, 0, 0},
        {"PngSignatureOnly", png.substr(0, 8), false, {}, 0, 0},
        {"JpegBaseline", jpeg(0xc0, 300, 200, app0()), true, PictureFormat::Jpeg, 300, 200},
        {"JpegProgressiveAtTheLimit", jpeg(0xc2, 4096, 4096), true, PictureFormat::Jpeg, 4096,
         4096},
        {"JpegFillBytes", jpeg(0xc1, 5, 6, "\xff\xff"), true, PictureFormat::Jpeg, 5, 6},
        {"JpegTooWide", jpeg(0xc0, 60000, 10, app0()), false, {}, 0, 0},
        {"JpegHeightLater", jpeg(0xc0, 100, 0), false, {}, 0, 0},
        {"JpegTablesAreNotFrames", jpeg(0xc4, 10, 10), false, {}, 0, 0},
        {"JpegScanBeforeFrame", std::string("\xff\xd8\xff\xda\x00\x02", 6), false, {}, 0, 0},
        {"JpegSegmentPastTheEnd", std::string("\xff\xd8\xff\xe1\x40\x00xyz", 9), false, {}, 0, 0},
        {"JpegLengthTooSmall", std::string("\xff\xd8\xff\xe0\x00\x01", 6), false, {}, 0, 0},
        {"JpegCutInFrame", jpeg(0xc0, 10, 10).substr(0, 8), false, {}, 0, 0},
        {"Svg", hostile::svgBomb(), false, {}, 0, 0},
        {"Gif", "GIF89a\x01\x00\x01\x00", false, {}, 0, 0},
        {"Bmp", "BM\x3a\x00\x00\x00", false, {}, 0, 0},
        {"Empty", "", false, {}, 0, 0},
    };
}

class PictureHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderTest, ReadsFormatAndSizeOrSaysWhy) {
    const HeaderCase& c = GetParam();
    PictureHeader h;
    // A null result means the header was accepted; otherwise it is the reason, which must not be
    // an empty string.
    const char* why = pf::readPictureHeader(c.bytes.data(), c.bytes.size(), &h);
    if (!c.ok) {
        ASSERT_NE(why, nullptr);
        EXPECT_STRNE(why, "");
        return;
    }
    ASSERT_EQ(why, nullptr) << why;
    EXPECT_EQ(h.format, c.format);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
}

// The cases, encoded pictures included, are built before a test body runs, outside any fixture.
// Their names become test names, so they must be unique and hold nothing but letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PictureHeaderTest, ::testing::ValuesIn(headerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadPicture {
    const char* name;
    std::string bytes;
    const char* why;  // what the log line says, when it is ours
};

// Shared by the download test and the asset test, so an entry added here must be refused on both
// paths. A null reason skips the check of the message's text.
std::vector<BadPicture> badPictures() {
    return {
        {"SvgBomb", hostile::svgBomb(), "not a PNG or JPEG"},
        {"PngHeaderOnlyHuge", hostile::png(65535, 65535, 0), "larger than 4096 x 4096"},
        {"PngWithRowsHuge", hostile::png(45000, 45000, 45001ull * 200), "larger than 4096 x 4096"},
        {"JpegHuge", jpeg(0xc0, 60000, 60000, app0()), "larger than 4096 x 4096"},
        {"PngShortOfRows", hostile::png(64, 64, 65 * 10), nullptr},
    };
}

using drawtest::DrawTest;

// Decodes downloaded bytes on the decoding worker and gives the texture its handler got.
pf::Texture* decodedDownload(const std::string& bytes, const std::string& name) {
    pf::Texture* got = nullptr;
    bool called = false;
    // The handler writes to locals of this function by reference, so it has to run before the
    // return. `called` tells a handler that was given a null texture from one that never ran.
    pf::PictureDecodes::get().decode(bytes.data(), bytes.size(), name, nullptr,
                                     [&](pf::Ref*, pf::Texture* t) {
                                         got = t;
                                         called = true;
                                     });
    pf::PictureDecodes::get().dispatch(true);
    EXPECT_TRUE(called);
    return got;
}

TEST_F(DrawTest, DownloadedPicturesDecodeOnlyWithinTheLimit) {
    for (bool asJpeg : {false, true}) {
        pf::Texture* t = decodedDownload(encoded(30, 20, asJpeg), "ok");
        ASSERT_NE(t, nullptr) << asJpeg;
        EXPECT_EQ(t->size(), pf::Size(30, 20));
    }
    std::vector<BadPicture> bad = badPictures();
    // A header that understates the rows that follow.
    bad.push_back({"PngUnderstatingItsRows", hostile::png(64, 32, 4001ull * 4000),
                   "more image data than the picture holds"});
    for (const BadPicture& b : bad) {
        SCOPED_TRACE(b.name);
        // The counts below are for one picture, so lines logged for the one before must go first.
        lines_.clear();
        EXPECT_EQ(decodedDownload(b.bytes, b.name), nullptr);
        ASSERT_EQ(linesMentioning(b.name), 1);
        if (b.why) {
            EXPECT_EQ(linesMentioning(b.why), 1);
        }
    }
}

TEST_F(DrawTest, AssetFilesOutsideTheLimitAreEmptyAndFailStrictMode) {
    pf::Assets::get().setStrict(true);
    for (const BadPicture& bad : badPictures()) {
        SCOPED_TRACE(bad.name);
        // SVG and JPEG bytes get a .png name too, so the extension says nothing about the content.
        std::string file = std::string(bad.name) + ".png";
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the cache reads the file.
        std::ofstream(path(file), std::ios::binary) << bad.bytes;
        pf::Assets::get().clearFailures();
        pf::Texture* t = pf::TextureCache::get().addImage(file);
        // A refused asset still gives a texture object, an empty one, where a refused download
        // gives null.
        EXPECT_TRUE(t->empty());
        ASSERT_EQ(pf::Assets::get().failures().size(), 1u);
        EXPECT_NE(pf::Assets::get().failures()[0].find(file), std::string::npos);
    }
    // Within the limit, a picture that is all header and rows decodes as usual.
    std::ofstream(path("black.png"), std::ios::binary) << hostile::blackPng(100, 50);
    pf::Assets::get().clearFailures();
    EXPECT_EQ(pf::TextureCache::get().addImage("black.png")->size(), pf::Size(100, 50));
    EXPECT_TRUE(pf::Assets::get().failures().empty());
}

}  // namespace
