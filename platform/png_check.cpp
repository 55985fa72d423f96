// PNGs without an image library: the completeness check (chunk walk, CRCs, palette, inflated
// size and row filters) and a decoder for the plain eight-bit truecolour kind.
#include "platform/png_check.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image_header.h"

namespace pf {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

bool fail(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}

// Bytes of one row of `width` pixels (without its filter byte), or 0 for a bad combination.
std::size_t rowBytes(std::uint32_t width, int depth, int colour) {
    int channels = 0;
    switch (colour) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 3:
            channels = 1;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return 0;
    }
    return (std::size_t(width) * std::size_t(channels * depth) + 7) / 8;
}

// What the inflated image data must hold: every row of every pass, each after its filter byte.
std::size_t expectedSize(std::uint32_t w, std::uint32_t h, int depth, int colour, bool adam7) {
    if (!adam7) return std::size_t(h) * (rowBytes(w, depth, colour) + 1);
    // The seven passes: starting column and row, and their steps.
    constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::size_t total = 0;
    for (const auto& p : kPass) {
        const std::uint32_t pw = w > std::uint32_t(p[0]) ? (w - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint32_t ph = h > std::uint32_t(p[1]) ? (h - p[1] + p[3] - 1) / p[3] : 0;
        if (pw && ph) total += std::size_t(ph) * (rowBytes(pw, depth, colour) + 1);
    }
    return total;
}

}  // namespace

namespace {

// What the chunks of a PNG say, and its image data still compressed.
struct Chunks {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colour = 0;
    bool adam7 = false, transparency = false;
    std::vector<unsigned char> idat;
};

bool readChunks(const unsigned char* data, std::size_t size, Chunks* c, std::string* why) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return fail(why, "not a PNG");
    std::size_t at = 8;
    bool header = false, palette = false, image = false, end = false;
    while (!end) {
        if (size - at < 12) return fail(why, "cut short");
        const std::uint32_t length = be32(data + at);
        if (length > size - at - 12) return fail(why, "a chunk runs past the end");
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        const std::uint32_t crc = libdeflate_crc32(0, type, std::size_t(length) + 4);
        if (crc != be32(body + length)) return fail(why, "a chunk's checksum is wrong");
        if (!header && std::memcmp(type, "IHDR", 4) != 0) return fail(why, "no header first");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (header || length != 13) return fail(why, "a bad header");
            c->width = be32(body);
            c->height = be32(body + 4);
            c->depth = body[8];
            c->colour = body[9];
            c->adam7 = body[12] == 1;
            if (body[10] != 0 || body[11] != 0 || body[12] > 1) return fail(why, "a bad header");
            if (!rowBytes(c->width, c->depth, c->colour)) return fail(why, "a bad header");
            // The same limit as every picture's header check, so no size can overflow.
            if (c->width < 1 || c->height < 1 || c->width > std::uint32_t(kMaxPictureSide) ||
                c->height > std::uint32_t(kMaxPictureSide)) {
                return fail(why, "a size outside the limit");
            }
            header = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            c->transparency = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (c->colour == 3 && !palette) {
                return fail(why, "a palette picture without a palette");
            }
            c->idat.insert(c->idat.end(), body, body + length);
            image = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            end = true;
        } else if (!(type[0] & 0x20)) {
            return fail(why, "an unknown critical chunk");
        }
        at += std::size_t(length) + 12;
    }
    if (!image) return fail(why, "no image data");
    return true;
}

// The image data inflated into rows, each after its filter type; the buffer is the calling
// thread's and is reused by its next call.
bool inflateRows(const Chunks& c, std::vector<unsigned char>** rowsOut, std::string* why) {
    const std::size_t expected = expectedSize(c.width, c.height, c.depth, c.colour, c.adam7);
    const std::size_t row = rowBytes(c.width, c.depth, c.colour) + 1;
    // One decompressor and one buffer per thread, kept between pictures: a check is called for
    // every picture a run loads.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
        inflater(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    thread_local std::vector<unsigned char> rows;
    // A very large picture does not keep its buffer for the rest of the run.
    if (rows.capacity() > (std::size_t(16) << 20)) rows = {};
    if (!inflater) return fail(why, "cannot inflate");
    rows.resize(expected);
    std::size_t got = 0;
    const libdeflate_result rc = libdeflate_zlib_decompress(
        inflater.get(), c.idat.data(), c.idat.size(), rows.data(), expected, &got);
    // Data past the last row is left unread, as decoders do.
    if (rc == LIBDEFLATE_INSUFFICIENT_SPACE) got = expected;
    if (rc != LIBDEFLATE_SUCCESS && rc != LIBDEFLATE_INSUFFICIENT_SPACE) {
        return fail(why, "the image data does not inflate");
    }
    if (got < expected) return fail(why, "not enough image data");
    // Each row starts with its filter type, 0 to 4 (checked where rows are one pass).
    if (!c.adam7) {
        for (std::size_t at = 0; at < got; at += row) {
            if (rows[at] > 4) return fail(why, "a row with an unknown filter");
        }
    }
    *rowsOut = &rows;
    return true;
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is the row above, already undone (zeros for the first).
// The first pixel has no left neighbour; the loops after it need no test for one.
void unfilter(unsigned char type, unsigned char* x, const unsigned char* prior, std::size_t n,
              std::size_t bpp) {
    const std::size_t first = std::min(bpp, n);
    switch (type) {
        case 1:
            for (std::size_t i = bpp; i < n; ++i) x[i] = std::uint8_t(x[i] + x[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < n; ++i) x[i] = std::uint8_t(x[i] + prior[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < first; ++i) x[i] = std::uint8_t(x[i] + (prior[i] >> 1));
            for (std::size_t i = bpp; i < n; ++i) {
                x[i] = std::uint8_t(x[i] + ((x[i - bpp] + prior[i]) >> 1));
            }
            break;
        case 4:
            for (std::size_t i = 0; i < first; ++i) x[i] = std::uint8_t(x[i] + prior[i]);
            for (std::size_t i = bpp; i < n; ++i) {
                x[i] = std::uint8_t(x[i] + paeth(x[i - bpp], prior[i], prior[i - bpp]));
            }
            break;
        default:
            break;
    }
}

}  // namespace

bool pngIsWhole(const unsigned char* data, std::size_t size, std::string* why) {
    Chunks c;
    std::vector<unsigned char>* rows = nullptr;
    return readChunks(data, size, &c, why) && inflateRows(c, &rows, why);
}

bool pngDecodeSimple(const unsigned char* data, std::size_t size, int width, int height,
                     unsigned char* rgba, std::size_t pitch) {
    Chunks c;
    std::string why;
    if (!readChunks(data, size, &c, &why)) return false;
    if (c.width != std::uint32_t(width) || c.height != std::uint32_t(height)) return false;
    // Eight-bit truecolour, with or without alpha, not interlaced, no colour key.
    if (c.depth != 8 || (c.colour != 2 && c.colour != 6) || c.adam7 || c.transparency) {
        return false;
    }
    std::vector<unsigned char>* rows = nullptr;
    if (!inflateRows(c, &rows, &why)) return false;
    const std::size_t bpp = c.colour == 6 ? 4 : 3;
    const std::size_t w = c.width, h = c.height, n = w * bpp;
    std::vector<unsigned char> zeros(n, 0);
    for (std::size_t y = 0; y < h; ++y) {
        unsigned char* line = rows->data() + y * (n + 1);
        const unsigned char* prior = y ? rows->data() + (y - 1) * (n + 1) + 1 : zeros.data();
        unfilter(line[0], line + 1, prior, n, bpp);
        unsigned char* out = rgba + y * pitch;
        if (bpp == 4) {
            std::memcpy(out, line + 1, n);
        } else {
            for (std::size_t x = 0; x < w; ++x) {
                out[4 * x] = line[1 + 3 * x];
                out[4 * x + 1] = line[2 + 3 * x];
                out[4 * x + 2] = line[3 + 3 * x];
                out[4 * x + 3] = 255;
            }
        }
    }
    return true;
}

}  // namespace pf
