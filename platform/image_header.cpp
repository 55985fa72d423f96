// Reads a PNG's or JPEG's declared size from its header, without decoding anything.
#include "platform/image_header.h"

#include <cstdint>
#include <cstring>

namespace pf {

namespace {

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
unsigned be16(const unsigned char* p) {
    return unsigned(p[0]) << 8 | p[1];
}

const char* checkSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return "declares an empty picture";
    if (width > std::uint32_t(kMaxPictureSide) || height > std::uint32_t(kMaxPictureSide)) {
        return "larger than 4096 x 4096";
    }
    return nullptr;
}

std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Signature, then IHDR first: length 13, type, width, height, five more bytes, CRC.
const char* readPng(const unsigned char* p, std::size_t size, PictureHeader* out) {
    constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 13 + 4;
    if (size < kIhdrEnd) return "PNG header cut short";
    if (be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return "PNG without IHDR first";
    // The decoder refuses a damaged IHDR too; checking here keeps the two readings the same.
    if (crc32(p + 12, 4 + 13) != be32(p + 29)) return "PNG header damaged";
    std::uint32_t width = be32(p + 16), height = be32(p + 20);
    if (const char* why = checkSize(width, height)) return why;
    out->format = PictureFormat::Png;
    out->width = int(width);
    out->height = int(height);
    return nullptr;
}

bool isFrameMarker(unsigned m) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

// Walks the marker segments after SOI up to the first frame header.
const char* readJpeg(const unsigned char* p, std::size_t size, PictureHeader* out) {
    std::size_t at = 2;
    while (true) {
        if (at >= size) return "JPEG header cut short";
        if (p[at] != 0xff) return "JPEG marker expected";
        // Any number of 0xFF fill bytes may come before a marker.
        while (at < size && p[at] == 0xff) ++at;
        if (at >= size) return "JPEG header cut short";
        unsigned marker = p[at++];
        if (marker == 0x00) return "JPEG marker expected";
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
        if (marker == 0xd8) return "JPEG marker out of place";
        if (marker == 0xd9 || marker == 0xda) return "JPEG without a frame header";
        if (size - at < 2) return "JPEG header cut short";
        unsigned length = be16(p + at);
        if (length < 2) return "JPEG segment length wrong";
        if (isFrameMarker(marker)) {
            // Length, precision, height, width, component count.
            if (length < 8) return "JPEG frame header too short";
            if (size - at < 7) return "JPEG header cut short";
            unsigned height = be16(p + at + 3), width = be16(p + at + 5);
            // A height of 0 is given later (DNL), which the decoder does not take.
            if (const char* why = checkSize(width, height)) return why;
            out->format = PictureFormat::Jpeg;
            out->width = int(width);
            out->height = int(height);
            return nullptr;
        }
        if (size - at < length) return "JPEG header cut short";
        at += length;
    }
}

}  // namespace

const char* readPictureHeader(const void* data, std::size_t size, PictureHeader* out) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* p = static_cast<const unsigned char*>(data);
    PictureHeader ignored;
    if (!out) out = &ignored;
    if (!p || size == 0) return "no data";
    if (size >= 8 && std::memcmp(p, kPng, 8) == 0) return readPng(p, size, out);
    if (size >= 3 && p[0] == 0xff && p[1] == 0xd8 && p[2] == 0xff) return readJpeg(p, size, out);
    return "not a PNG or JPEG picture";
}

}  // namespace pf
