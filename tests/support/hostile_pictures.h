// Pictures built byte by byte for the tests that feed decoders bad input: PNGs that declare any
// size, with as much (all-zero) pixel data as asked for, a PNG whose chunk runs past its end,
// progressive JPEGs of very many scans, and an SVG that declares a huge canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// 44 bytes: a header, then image data whose length says far more than the file holds.
inline std::string pngChunkPastTheEnd() {
    std::string out = png(64, 32, 0).substr(0, 33);
    put32(out, 0x00100000);
    out += "IDAT\x78\x9c\x63";
    return out;
}

// A grey progressive JPEG of that size whose blocks are all zero, written scan by scan; each scan
// is (spectral start, end, successive approximation high, low). Both Huffman tables hold one
// code: the DC difference 0, and an end-of-band run of 32767 blocks.
inline std::string progressiveJpeg(unsigned width, unsigned height,
                                   const std::vector<std::uint32_t>& scans) {
    auto be16 = [](std::string& out, unsigned v) {
        out += char(v >> 8);
        out += char(v & 0xff);
    };
    std::string out = "\xff\xd8";
    out += "\xff\xdb";  // quantisation table 0, all ones
    be16(out, 67);
    out += std::string(1, '\0') + std::string(64, '\x01');
    out += "\xff\xc2";  // progressive frame, one component
    be16(out, 11);
    out += char(8);
    be16(out, height);
    be16(out, width);
    out += std::string("\x01\x01\x11\x00", 4);
    out += "\xff\xc4";  // DC table 0, then AC table 0
    be16(out, 2 + 2 * 17 + 2);
    for (unsigned char table : {0x00, 0x10}) {
        out += char(table);
        out += char(1);
        out += std::string(15, '\0');
        out += char(table == 0x00 ? 0x00 : 0xe0);
    }
    const std::uint64_t blocks = std::uint64_t((width + 7) / 8) * ((height + 7) / 8);
    for (std::uint32_t scan : scans) {
        const unsigned ss = scan >> 24, se = (scan >> 16) & 0xff, ah = (scan >> 8) & 0xff,
                       al = scan & 0xff;
        out += "\xff\xda";
        be16(out, 8);
        out += std::string("\x01\x01\x00", 3);
        out += char(ss);
        out += char(se);
        out += char(ah << 4 | al);
        // Entropy-coded data, a 0 after every 0xFF byte, padded with ones.
        std::uint32_t acc = 0;
        int bits = 0;
        auto put = [&](std::uint32_t v, int n) {
            for (int i = n - 1; i >= 0; --i) {
                acc = acc << 1 | ((v >> i) & 1);
                if (++bits == 8) {
                    out += char(acc);
                    if ((acc & 0xff) == 0xff) out += '\0';
                    acc = 0;
                    bits = 0;
                }
            }
        };
        if (ss == 0) {
            // One bit a block: the DC code, or the refinement bit.
            for (std::uint64_t b = 0; b < blocks; ++b) put(0, 1);
        } else {
            for (std::uint64_t b = 0; b < blocks; b += 32767) put(0x3fff, 15);
        }
        if (bits) put(0xff, 8 - bits);
    }
    out += "\xff\xd9";
    return out;
}

inline std::uint32_t scan(unsigned ss, unsigned se, unsigned ah, unsigned al) {
    return std::uint32_t(ss) << 24 | std::uint32_t(se) << 16 | ah << 8 | al;
}

// Every scan a valid progression allows, one coefficient and one bit at a time: 896 scans.
inline std::string jpegLongestProgression(unsigned width, unsigned height) {
    std::vector<std::uint32_t> scans;
    for (unsigned k = 0; k < 64; ++k) {
        scans.push_back(scan(k, k, 0, 13));
        for (unsigned al = 13; al-- > 0;) scans.push_back(scan(k, k, al + 1, al));
    }
    return progressiveJpeg(width, height, scans);
}

// The DC scan, then the same AC scan again and again.
inline std::string jpegRepeatedScans(unsigned width, unsigned height, std::size_t count) {
    std::vector<std::uint32_t> scans = {scan(0, 0, 0, 0)};
    scans.resize(count, scan(1, 63, 0, 0));
    return progressiveJpeg(width, height, scans);
}

inline std::string svgBomb() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\">"
           "<rect width=\"100%\" height=\"100%\"/></svg>";
}

}  // namespace hostile
