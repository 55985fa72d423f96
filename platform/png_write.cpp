// A PNG writer over zlib: unfiltered rows at the fastest compression level.
#include "platform/png_write.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace pf {

namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// Appends a chunk whose data is already at out's end, after its length and type.
void closeChunk(std::vector<unsigned char>& out, std::size_t start) {
    std::size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<unsigned char>(length >> (24 - 8 * i));
    uLong crc = crc32(0, out.data() + start + 4, uInt(length + 4));
    put32(out, std::uint32_t(crc));
}

std::size_t openChunk(std::vector<unsigned char>& out, const char* type) {
    std::size_t start = out.size();
    put32(out, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

}  // namespace

bool writeRgbaPng(const std::string& path, const unsigned char* pixels, int width, int height,
                  int pitch, std::string* why) {
    if (width <= 0 || height <= 0) {
        *why = "no pixels";
        return false;
    }
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> out(signature, signature + sizeof signature);
    std::size_t at = openChunk(out, "IHDR");
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    out.insert(out.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, not interlaced
    closeChunk(out, at);

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        *why = "deflate did not start";
        return false;
    }
    std::size_t rowBytes = std::size_t(width) * 4;
    at = openChunk(out, "IDAT");
    std::size_t dataStart = out.size();
    out.resize(dataStart + deflateBound(&z, uLong((rowBytes + 1) * std::size_t(height))));
    z.next_out = out.data() + dataStart;
    z.avail_out = uInt(out.size() - dataStart);
    static const unsigned char none = 0;
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        // Each row: its filter type (none), then its pixels.
        z.next_in = const_cast<Bytef*>(&none);
        z.avail_in = 1;
        ok = deflate(&z, Z_NO_FLUSH) == Z_OK;
        z.next_in = const_cast<Bytef*>(pixels + std::size_t(y) * std::size_t(pitch));
        z.avail_in = uInt(rowBytes);
        ok = ok && deflate(&z, Z_NO_FLUSH) == Z_OK;
    }
    ok = ok && deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(dataStart + z.total_out);
    deflateEnd(&z);
    if (!ok) {
        *why = "deflate failed";
        return false;
    }
    closeChunk(out, at);
    closeChunk(out, openChunk(out, "IEND"));

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size() ||
        std::fflush(f.get()) != 0) {
        *why = "cannot be written";
        return false;
    }
    return true;
}

}  // namespace pf
