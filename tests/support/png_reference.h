// libpng reading a PNG from memory into RGBA, with the transforms that give the pixels our own
// decoder is meant to give (palettes and colour keys expanded, 16 bits cut to their high byte, grey
// to RGB, interlacing undone), for tests and the differential fuzz target to hold ours against.
// A read past the end of the bytes is an error, never a short read.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace reference {

struct Png {
    bool ok = false;
    std::string error;  // libpng's message when it refused
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // width × 4 bytes a row
};

namespace detail {

// What libpng's callbacks reach; plain data, since libpng leaves by longjmp.
struct Source {
    const unsigned char* data;
    std::size_t size, at;
    char error[256];
};

inline void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(s->error, sizeof s->error, "%s", message ? message : "?");
    png_longjmp(png, 1);
}

inline void onWarning(png_structp, png_const_charp) {}

inline void onRead(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->size - s->at) png_error(png, "read past the end");
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
}

// The header and the transforms; false once libpng has refused.
inline bool readInfo(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == std::size_t(*w) * 4;
}

inline bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace detail

// maxPixels keeps hostile headers from making libpng allocate much.
inline Png decode(const unsigned char* data, std::size_t size, std::size_t maxPixels = 1u << 24) {
    Png out;
    detail::Source source{data, size, 0, {}};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, detail::onError, detail::onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        out.error = "libpng did not start";
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        return out;
    }
    png_set_read_fn(png, &source, detail::onRead);
    png_uint_32 w = 0, h = 0;
    bool ok = detail::readInfo(png, info, &w, &h);
    if (ok && std::size_t(w) * h > maxPixels) {
        std::snprintf(source.error, sizeof source.error, "too large for the reference");
        ok = false;
    }
    if (ok) {
        out.rgba.assign(std::size_t(w) * h * 4, 0);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + std::size_t(y) * w * 4;
        ok = detail::readRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    out.ok = ok;
    if (ok) {
        out.width = int(w);
        out.height = int(h);
    } else {
        out.error = source.error[0] ? source.error : "refused";
        out.rgba.clear();
    }
    return out;
}

}  // namespace reference
