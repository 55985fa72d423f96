// JPEG decoding on libjpeg-turbo: a scan limit and a time limit through its progress hook, a
// memory limit through its memory manager, and damage warnings taken as refusals.
#include "platform/jpeg_decode.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// After jpeglib.h, which it builds on.
#include <jerror.h>

namespace pf {

namespace {

// Everything one decode needs, kept out of the frame that calls setjmp, so a jump back to it
// passes over no destructor.
struct Decode {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    const DecodeBudget* budget = nullptr;
    const char* why = nullptr;  // a reason of ours, or `message`
    char message[JMSG_LENGTH_MAX] = {};
};

Decode& decodeOf(j_common_ptr cinfo) {
    return *static_cast<Decode*>(cinfo->client_data);
}

[[noreturn]] void stop(j_common_ptr cinfo, const char* why) {
    Decode& d = decodeOf(cinfo);
    d.why = why;
    std::longjmp(d.jump, 1);
}

[[noreturn]] void stopWithMessage(j_common_ptr cinfo) {
    Decode& d = decodeOf(cinfo);
    (*cinfo->err->format_message)(cinfo, d.message);
    stop(cinfo, d.message);
}

void onError(j_common_ptr cinfo) {
    // With a memory limit set, libjpeg asks for a temporary file it does not have.
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
        stop(cinfo, "needs more memory than allowed");
    stopWithMessage(cinfo);
}

// libjpeg only warns about damage and fills what is missing with grey; such a picture is refused.
// The other warnings (an unknown JFIF revision, stray bytes between markers) leave it whole.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
            stop(cinfo, "cut short");
        case JWRN_ARITH_BAD_CODE:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
            stopWithMessage(cinfo);
        default:
            return;
    }
}

// Called for every row of image data libjpeg takes in or gives out.
void onProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        stop(cinfo, "more scans than allowed");
    }
    if (decodeOf(cinfo).budget->overTime()) stop(cinfo, "took longer than allowed");
}

// Adobe's CMYK is stored inverted; others are not.
void cmykToRgba(const unsigned char* in, unsigned char* out, std::size_t n, bool inverted) {
    for (std::size_t i = 0; i < n; ++i, in += 4, out += 4) {
        const unsigned k = inverted ? in[3] : 255u - in[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned v = inverted ? in[c] : 255u - in[c];
            out[c] = static_cast<unsigned char>(v * k / 255);
        }
        out[3] = 255;
    }
}

long memoryLimit(std::size_t bytes) {
    return bytes > std::size_t(LONG_MAX) ? LONG_MAX : long(bytes);
}

// Every libjpeg call that fails jumps back to the setjmp here, which then returns false.
bool run(Decode& d, const unsigned char* data, std::size_t size, const PixelRows& rows) {
    jpeg_decompress_struct& info = d.info;
    if (setjmp(d.jump)) return false;
    jpeg_create_decompress(&info);
    info.progress = &d.progress;
    info.mem->max_memory_to_use = memoryLimit(d.budget->maxBytes);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        d.why = "no picture in it";
        return false;
    }
    const std::size_t width = info.image_width, height = info.image_height;
    const std::size_t output = width * height * 4;
    if (output > d.budget->maxBytes) {
        d.why = "needs more memory than allowed";
        return false;
    }
    // The pixels are ours; what libjpeg may hold besides is the rest of the budget.
    info.mem->max_memory_to_use = memoryLimit(d.budget->maxBytes - output);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // A progressive picture's scans are all read here.
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 4) {
        d.why = "decoded at another size";
        return false;
    }
    std::size_t pitch = 0;
    unsigned char* out = rows(int(width), int(height), &pitch);
    if (!out) {
        d.why = "no memory for its pixels";
        return false;
    }
    JSAMPARRAY converted = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                            JPOOL_IMAGE, JDIMENSION(width * 4), 1)
                                : nullptr;
    while (info.output_scanline < info.output_height) {
        unsigned char* line = out + std::size_t(info.output_scanline) * pitch;
        JSAMPROW row = cmyk ? converted[0] : line;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            d.why = "cut short";
            return false;
        }
        if (cmyk) cmykToRgba(row, line, width, info.saw_Adobe_marker);
    }
    // The end marker is not waited for: every row is in.
    return true;
}

}  // namespace

bool jpegDecode(const unsigned char* data, std::size_t size, const DecodeBudget& budget,
                const PixelRows& rows, std::string* why) {
    auto d = std::make_unique<Decode>();
    std::memset(&d->info, 0, sizeof d->info);
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = onError;
    d->errors.emit_message = onMessage;
    d->progress.progress_monitor = onProgress;
    d->info.client_data = d.get();
    d->budget = &budget;
    const bool ok = run(*d, data, size, rows);
    if (!ok && why) *why = d->why ? d->why : "cannot be decoded";
    jpeg_destroy_decompress(&d->info);
    return ok;
}

}  // namespace pf
