// JPEGs through libjpeg-turbo, read from memory with limits of our own: at most kMaxJpegScans
// scans, the decode's budget of memory and time, and no picture from damaged data (libjpeg would
// fill what is missing with grey and only warn). Thread safe: every call has its own decoder.
#pragma once

#include <cstddef>
#include <string>

#include "platform/decode_budget.h"

namespace pf {

// A progressive JPEG takes one pass over the whole picture per scan; ordinary encoders write
// about ten.
inline constexpr int kMaxJpegScans = 100;

// Decodes a JPEG (grey, colour or CMYK) into RGBA rows asked of `rows`. False, with why set, for
// a file cut short or damaged, with more scans than the limit, or over its budget; the rows then
// hold nothing that may be shown.
bool jpegDecode(const unsigned char* data, std::size_t size, const DecodeBudget& budget,
                const PixelRows& rows, std::string* why);

}  // namespace pf
