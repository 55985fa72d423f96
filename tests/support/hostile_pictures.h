// Pictures built byte by byte for the tests that feed decoders bad input: PNGs that declare any
// size, with as much (all-zero) pixel data as asked for, and an SVG that declares a huge canvas.
#pragma once

#include <cstdint>
#include <string>

namespace hostile {

inline void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xedb88320u : c >> 1;
    }
    return ~c;
}

inline void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32(body));
}

// A zlib stream of `count` zero bytes (count >= 1): one literal, then copies of 258 bytes from
// one back, so a few bytes stand for a lot of pixels.
inline std::string zeroStream(std::uint64_t count) {
    std::string out = "\x78\x01";
    std::uint64_t acc = 0;
    int bits = 0;
    auto put = [&](std::uint32_t v, int n) {  // n bits, least significant first
        acc |= std::uint64_t(v) << bits;
        bits += n;
        while (bits >= 8) {
            out += char(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
    };
    // Fixed Huffman codes go most significant bit first.
    auto code = [&](std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) put((v >> i) & 1, 1);
    };
    put(1, 1);      // last block
    put(1, 2);      // fixed codes
    code(0x30, 8);  // literal 0
    std::uint64_t left = count - 1;
    for (; left >= 258; left -= 258) {
        code(0xc5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    if (bits > 0) put(0, 8 - bits);
    // Adler-32 of zeros: the low sum stays 1, the high one counts the bytes.
    put32(out, std::uint32_t((count % 65521) << 16 | 1));
    return out;
}

// An 8-bit grey PNG declaring width x height, whose pixel data is `dataBytes` zero bytes (each
// row takes width + 1 with its filter byte). Zero data gives a PNG with the header alone.
inline std::string png(std::uint32_t width, std::uint32_t height, std::uint64_t dataBytes) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // depth 8, grey, deflate, no interlace
    chunk(out, "IHDR", ihdr);
    if (dataBytes > 0) chunk(out, "IDAT", zeroStream(dataBytes));
    chunk(out, "IEND", "");
    return out;
}

// A whole, valid black picture of that size.
inline std::string blackPng(std::uint32_t width, std::uint32_t height) {
    return png(width, height, std::uint64_t(width + 1) * height);
}

inline std::string svgBomb() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\">"
           "<rect width=\"100%\" height=\"100%\"/></svg>";
}

}  // namespace hostile
