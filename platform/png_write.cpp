// A PNG writer over libdeflate: unfiltered rows at the fastest compression level.
#include "platform/png_write.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace pf {

namespace {

// Most significant byte first, the order PNG uses for its integers: 0x01020304 goes out as 01 02
// 03 04.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// Appends a chunk whose data is already at out's end, after its length and type.
void closeChunk(std::vector<unsigned char>& out, std::size_t start) {
    // The 8 takes off the length field and the type, so IHDR with its 13 data bytes gets length
    // 13.
    std::size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<unsigned char>(length >> (24 - 8 * i));
    // The checksum covers type and data but not the length field, hence the 4 byte offset. It is
    // computed before put32 grows the vector.
    put32(out, libdeflate_crc32(0, out.data() + start + 4, length + 4));
}

// Writes a zero length for closeChunk to fill in. The result is an offset, not a pointer, because
// appending the data may move the vector's storage.
std::size_t openChunk(std::vector<unsigned char>& out, const char* type) {
    std::size_t start = out.size();
    put32(out, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

}  // namespace

bool encodeRgbaPng(const unsigned char* pixels, int width, int height, int pitch,
                   std::vector<unsigned char>* png, std::string* why) {
    if (width <= 0 || height <= 0) {
        *why = "no pixels";
        return false;
    }
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char>& out = *png;
    // Whatever the caller's vector held is replaced; a failure further down leaves an incomplete
    // PNG in it.
    out.assign(signature, signature + sizeof signature);
    std::size_t at = openChunk(out, "IHDR");
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    out.insert(out.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, not interlaced
    closeChunk(out, at);

    // Each row: its filter type (none), then its pixels.
    const std::size_t rowBytes = std::size_t(width) * 4;
    // One filter byte is added per row: a 2 by 2 image takes 2 × (8 + 1) = 18 bytes.
    std::vector<unsigned char> rows((rowBytes + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* to = rows.data() + std::size_t(y) * (rowBytes + 1);
        to[0] = 0;
        std::memcpy(to + 1, pixels + std::size_t(y) * std::size_t(pitch), rowBytes);
    }
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> deflater(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    if (!deflater) {
        *why = "deflate did not start";
        return false;
    }
    at = openChunk(out, "IDAT");
    const std::size_t dataStart = out.size();
    // Room for the worst case first, then cut to the packed size below. libdeflate returns 0 when
    // the output does not fit.
    out.resize(dataStart + libdeflate_zlib_compress_bound(deflater.get(), rows.size()));
    const std::size_t packed = libdeflate_zlib_compress(
        deflater.get(), rows.data(), rows.size(), out.data() + dataStart, out.size() - dataStart);
    if (packed == 0) {
        *why = "deflate failed";
        return false;
    }
    out.resize(dataStart + packed);
    closeChunk(out, at);
    closeChunk(out, openChunk(out, "IEND"));
    return true;
}

bool writeRgbaPng(const std::string& path, const unsigned char* pixels, int width, int height,
                  int pitch, std::string* why) {
    std::vector<unsigned char> out;
    if (!encodeRgbaPng(pixels, width, height, pitch, &out, why)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    // The unique_ptr discards what fclose returns, so flushing here lets an error in writing the
    // buffered bytes still be reported.
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size() ||
        std::fflush(f.get()) != 0) {
        *why = "cannot be written";
        return false;
    }
    return true;
}

}  // namespace pf
