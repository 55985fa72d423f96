// PNGs without an image library: the chunk walk, the exact inflate, the row filters and the
// expansion of every colour type to RGBA.
#include "platform/png_check.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/image_header.h"

namespace pf {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}
unsigned be16(const unsigned char* p) {
    return unsigned(p[0]) << 8 | p[1];
}

bool fail(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}

int channelsOf(int colour) {
    switch (colour) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

bool depthAllowed(int colour, int depth) {
    switch (colour) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// One pass over the picture: its first column and row, and their steps.
struct Pass {
    std::uint32_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};

// What the chunks of a PNG say, and where its image data lies.
struct Chunks {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colour = 0, channels = 0;
    bool adam7 = false;
    unsigned char palette[256][3] = {};
    unsigned paletteSize = 0;  // entries a pixel may name
    unsigned char alpha[256] = {};
    unsigned alphaSize = 0;  // palette entries with their own alpha
    bool key = false;        // a colour key: samples equal to keyValue are transparent
    unsigned keyValue[3] = {};
    std::vector<std::span<const unsigned char>> idat;

    std::span<const Pass> passes() const {
        return adam7 ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);
    }
    // Pixels of a pass across and down; zero when the pass is empty.
    std::uint32_t passWidth(const Pass& p) const {
        return width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
    }
    std::uint32_t passHeight(const Pass& p) const {
        return height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
    }
    // Bytes of one row of n pixels, without its filter byte.
    std::size_t rowBytes(std::uint32_t n) const {
        return (std::size_t(n) * std::size_t(channels * depth) + 7) / 8;
    }
    // What the inflated image data must hold: every row of every pass, each after its filter.
    std::size_t inflatedSize() const {
        std::size_t total = 0;
        for (const Pass& p : passes()) {
            const std::uint32_t w = passWidth(p), h = passHeight(p);
            if (w && h) total += std::size_t(h) * (rowBytes(w) + 1);
        }
        return total;
    }
};

bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool readHeader(const unsigned char* body, Chunks* c, std::string* why) {
    c->width = be32(body);
    c->height = be32(body + 4);
    c->depth = body[8];
    c->colour = body[9];
    c->adam7 = body[12] == 1;
    c->channels = channelsOf(c->colour);
    if (body[10] != 0 || body[11] != 0 || body[12] > 1) return fail(why, "a bad header");
    if (!depthAllowed(c->colour, c->depth)) return fail(why, "a bad header");
    // The same limit as every picture's header check, so no size can overflow.
    if (c->width < 1 || c->height < 1 || c->width > std::uint32_t(kMaxPictureSide) ||
        c->height > std::uint32_t(kMaxPictureSide)) {
        return fail(why, "a size outside the limit");
    }
    return true;
}

bool readKey(const unsigned char* body, std::uint32_t length, Chunks* c, std::string* why) {
    switch (c->colour) {
        case 0:
        case 2: {
            const std::uint32_t samples = c->colour == 0 ? 1 : 3;
            if (length != 2 * samples) return fail(why, "a bad colour key");
            for (std::uint32_t i = 0; i < samples; ++i) {
                c->keyValue[i] = be16(body + 2 * i);
                // A key no sample can hold would be matched differently by different readers.
                if (c->keyValue[i] >= (1u << c->depth)) return fail(why, "a bad colour key");
            }
            c->key = true;
            return true;
        }
        case 3:
            if (length == 0 || length > c->paletteSize) return fail(why, "a bad colour key");
            std::memcpy(c->alpha, body, length);
            c->alphaSize = length;
            return true;
        default:
            return fail(why, "a colour key in a picture with alpha");
    }
}

bool readChunks(const unsigned char* data, std::size_t size, Chunks* c, std::string* why) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return fail(why, "not a PNG");
    std::size_t at = 8;
    bool header = false, palette = false, transparency = false, end = false;
    enum { Before, In, After } image = Before;
    while (!end) {
        if (size - at < 12) return fail(why, "cut short");
        const std::uint32_t length = be32(data + at);
        if (length > 0x7fffffffu) return fail(why, "a chunk length out of range");
        if (length > size - at - 12) return fail(why, "a chunk runs past the end");
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (!std::all_of(type, type + 4, isLetter)) return fail(why, "a chunk of no known kind");
        const std::uint32_t crc = libdeflate_crc32(0, type, std::size_t(length) + 4);
        if (crc != be32(body + length)) return fail(why, "a chunk's checksum is wrong");
        const bool isImage = std::memcmp(type, "IDAT", 4) == 0;
        if (!header && std::memcmp(type, "IHDR", 4) != 0) return fail(why, "no header first");
        if (image == In && !isImage) image = After;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (header || length != 13) return fail(why, "a bad header");
            if (!readHeader(body, c, why)) return false;
            header = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (palette || transparency || image != Before) {
                return fail(why, "a palette out of place");
            }
            if (c->colour == 0 || c->colour == 4) return fail(why, "a palette in a grey picture");
            if (length == 0 || length % 3 != 0 || length > 3 * 256) {
                return fail(why, "a bad palette");
            }
            // Entries past what the depth can name are never used.
            c->paletteSize = std::min(length / 3, c->colour == 3 ? 1u << c->depth : 256u);
            std::memcpy(c->palette, body, std::size_t(c->paletteSize) * 3);
            palette = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (transparency || image != Before || (c->colour == 3 && !palette)) {
                return fail(why, "a colour key out of place");
            }
            if (!readKey(body, length, c, why)) return false;
            transparency = true;
        } else if (isImage) {
            if (image == After) return fail(why, "image data split by another chunk");
            if (c->colour == 3 && !palette) {
                return fail(why, "a palette picture without a palette");
            }
            if (length) c->idat.emplace_back(body, length);
            image = In;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (length != 0) return fail(why, "a bad end");
            end = true;
        } else if (!(type[0] & 0x20)) {
            return fail(why, "an unknown critical chunk");
        }
        at += std::size_t(length) + 12;
    }
    if (image == Before) return fail(why, "no image data");
    return true;
}

// A buffer that grows and is kept by its thread, without clearing what it hands out.
struct Scratch {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t capacity = 0;

    unsigned char* get(std::size_t n) {
        // A very large picture does not keep its buffer for the rest of the run.
        if (capacity > (std::size_t(16) << 20) && n <= (std::size_t(16) << 20)) release();
        if (n > capacity) {
            bytes.reset(new unsigned char[n]);
            capacity = n;
        }
        return bytes.get();
    }
    void release() {
        bytes.reset();
        capacity = 0;
    }
};

// The image data inflated into rows, each after its filter type: exactly `expected` bytes or a
// refusal. The buffer is the calling thread's and is reused by its next call.
bool inflateRows(const Chunks& c, std::size_t expected, unsigned char** rowsOut, std::string* why) {
    // One decompressor and two buffers per thread, kept between pictures: a check is called for
    // every picture a run loads.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
        inflater(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    thread_local Scratch rows, joined;
    if (!inflater) return fail(why, "cannot inflate");
    if (c.idat.empty()) return fail(why, "not enough image data");
    const unsigned char* in = c.idat[0].data();
    std::size_t inSize = c.idat[0].size();
    if (c.idat.size() > 1) {
        inSize = 0;
        for (const auto& part : c.idat) inSize += part.size();
        unsigned char* all = joined.get(inSize);
        std::size_t at = 0;
        for (const auto& part : c.idat) {
            std::memcpy(all + at, part.data(), part.size());
            at += part.size();
        }
        in = all;
    }
    unsigned char* out = rows.get(expected);
    std::size_t got = 0;
    const libdeflate_result rc =
        libdeflate_zlib_decompress(inflater.get(), in, inSize, out, expected, &got);
    if (c.idat.size() > 1) joined.release();
    // Nothing of what the buffer held before counts: only a stream that ends exactly where the
    // rows end is taken.
    if (rc == LIBDEFLATE_INSUFFICIENT_SPACE) {
        return fail(why, "more image data than the picture holds");
    }
    if (rc != LIBDEFLATE_SUCCESS) return fail(why, "the image data does not inflate");
    if (got != expected) return fail(why, "not enough image data");
    // Each row starts with its filter type, 0 to 4.
    std::size_t at = 0;
    for (const Pass& p : c.passes()) {
        const std::uint32_t w = c.passWidth(p), h = c.passHeight(p);
        if (!w || !h) continue;
        const std::size_t row = c.rowBytes(w) + 1;
        for (std::uint32_t y = 0; y < h; ++y, at += row) {
            if (out[at] > 4) return fail(why, "a row with an unknown filter");
        }
    }
    *rowsOut = out;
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

// Sample i of a row of samples below eight bits, high bits first.
unsigned packed(const unsigned char* row, std::size_t i, int depth) {
    const std::size_t bit = i * std::size_t(depth);
    return unsigned(row[bit >> 3] >> (8 - depth - int(bit & 7))) & ((1u << depth) - 1);
}

unsigned sample(const unsigned char* row, std::size_t i, int depth) {
    if (depth == 8) return row[i];
    if (depth == 16) return be16(row + 2 * i);
    return packed(row, i, depth);
}

// One unfiltered row of n pixels as RGBA, pixel i at out + 4 * step * i. False when a palette
// picture names an entry it does not have.
bool expandRow(const Chunks& c, const unsigned char* row, std::size_t n, unsigned char* out,
               std::size_t step) {
    const int d = c.depth;
    // Sixteen-bit samples keep their high byte; fewer than eight bits are scaled up to eight.
    const auto eight = [d](unsigned v) -> unsigned char {
        if (d == 16) return static_cast<unsigned char>(v >> 8);
        if (d == 8) return static_cast<unsigned char>(v);
        return static_cast<unsigned char>(v * 255 / ((1u << d) - 1));
    };
    switch (c.colour) {
        case 0:
            for (std::size_t i = 0; i < n; ++i, out += 4 * step) {
                const unsigned v = sample(row, i, d);
                out[0] = out[1] = out[2] = eight(v);
                out[3] = c.key && v == c.keyValue[0] ? 0 : 255;
            }
            return true;
        case 2:
            if (d == 8 && !c.key && step == 1) {
                for (std::size_t i = 0; i < n; ++i, out += 4, row += 3) {
                    out[0] = row[0];
                    out[1] = row[1];
                    out[2] = row[2];
                    out[3] = 255;
                }
                return true;
            }
            for (std::size_t i = 0; i < n; ++i, out += 4 * step) {
                const unsigned r = sample(row, 3 * i, d), g = sample(row, 3 * i + 1, d),
                               b = sample(row, 3 * i + 2, d);
                out[0] = eight(r);
                out[1] = eight(g);
                out[2] = eight(b);
                out[3] = c.key && r == c.keyValue[0] && g == c.keyValue[1] && b == c.keyValue[2]
                             ? 0
                             : 255;
            }
            return true;
        case 3:
            for (std::size_t i = 0; i < n; ++i, out += 4 * step) {
                const unsigned v = sample(row, i, d);
                if (v >= c.paletteSize) return false;
                std::memcpy(out, c.palette[v], 3);
                out[3] = v < c.alphaSize ? c.alpha[v] : 255;
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < n; ++i, out += 4 * step) {
                out[0] = out[1] = out[2] = eight(sample(row, 2 * i, d));
                out[3] = eight(sample(row, 2 * i + 1, d));
            }
            return true;
        default:  // 6
            if (d == 8 && step == 1) {
                std::memcpy(out, row, 4 * n);
                return true;
            }
            for (std::size_t i = 0; i < n; ++i, out += 4 * step) {
                for (std::size_t k = 0; k < 4; ++k) out[k] = eight(sample(row, 4 * i + k, d));
            }
            return true;
    }
}

// Whether every pixel of a palette row names an entry the palette has.
bool indicesInPalette(const Chunks& c, const unsigned char* row, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (sample(row, i, c.depth) >= c.paletteSize) return false;
    }
    return true;
}

// Unfilters the rows and, given somewhere to put them, expands them into pixels.
bool decodeRows(const Chunks& c, unsigned char* rows, unsigned char* out, std::size_t pitch,
                const DecodeBudget& budget, std::string* why) {
    const std::size_t bpp = std::max(1, c.channels * c.depth / 8);
    std::vector<unsigned char> zeros(c.rowBytes(c.width), 0);
    std::size_t at = 0;
    for (const Pass& p : c.passes()) {
        const std::uint32_t w = c.passWidth(p), h = c.passHeight(p);
        if (!w || !h) continue;
        const std::size_t n = c.rowBytes(w);
        const unsigned char* prior = zeros.data();
        for (std::uint32_t j = 0; j < h; ++j, at += n + 1) {
            if (j % 16 == 0 && budget.overTime()) return fail(why, "took longer than allowed");
            unsigned char* line = rows + at;
            unfilter(line[0], line + 1, prior, n, bpp);
            prior = line + 1;
            const bool ok =
                out ? expandRow(c, line + 1, w,
                                out + std::size_t(p.y0 + j * p.dy) * pitch + 4 * std::size_t(p.x0),
                                p.dx)
                    : indicesInPalette(c, line + 1, w);
            if (!ok) return fail(why, "a pixel outside the palette");
        }
    }
    return true;
}

}  // namespace

bool pngIsWhole(const unsigned char* data, std::size_t size, std::string* why) {
    Chunks c;
    unsigned char* rows = nullptr;
    if (!readChunks(data, size, &c, why) || !inflateRows(c, c.inflatedSize(), &rows, why)) {
        return false;
    }
    // Only a palette picture can still fail once its rows are there.
    return c.colour != 3 || decodeRows(c, rows, nullptr, 0, DecodeBudget{}, why);
}

bool pngDecode(const unsigned char* data, std::size_t size, const DecodeBudget& budget,
               const PixelRows& pixels, std::string* why) {
    Chunks c;
    if (!readChunks(data, size, &c, why)) return false;
    const std::size_t expected = c.inflatedSize();
    const std::size_t output = std::size_t(c.width) * c.height * 4;
    if (expected > budget.maxBytes || output > budget.maxBytes - expected) {
        return fail(why, "needs more memory than allowed");
    }
    unsigned char* rows = nullptr;
    if (!inflateRows(c, expected, &rows, why)) return false;
    if (budget.overTime()) return fail(why, "took longer than allowed");
    std::size_t pitch = 0;
    unsigned char* out = pixels(int(c.width), int(c.height), &pitch);
    if (!out) return fail(why, "no memory for its pixels");
    // Interlaced passes leave no pixel unwritten, so nothing of what `out` held shows.
    return decodeRows(c, rows, out, pitch, budget, why);
}

}  // namespace pf
