// The makers of single files, used by the generator's workers.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tools/assetgen/assetgen.h"

struct _TTF_Font;

namespace assetgen::detail {

// The room of a view: the digits after "bg4-" ("bg4-12-3a.png" -> 12); 0 for other names.
int roomOf(std::string_view name);

// One worker's label font, at every size it is asked for. SDL_ttf faces may be used from one
// thread at a time, and opening and closing them touches the library's shared state, so each
// worker has its own faces and opens them under a lock. The faces read the font file from
// memory (`bytes`, kept by the caller), and one face per size keeps each size's glyph cache.
class LabelFont {
  public:
    explicit LabelFont(const std::string& bytes) : bytes_(bytes) {}
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    // The font at a point size; null when it could not be opened.
    _TTF_Font* at(int points);

  private:
    const std::string& bytes_;
    std::map<int, _TTF_Font*> faces_;
};

// Draws the picture and saves it as a PNG at `path`.
bool savePicture(const Asset& asset, LabelFont& font, const std::string& path, std::string& error);

// Synthesizes the sound and encodes it to MP3 at `path` (the WAV goes to `path` + ".wav").
// Samples as an MP3 at PATH, through a WAV file beside it and the lame encoder.
bool encodeSound(const std::vector<std::int16_t>& samples, bool music, const std::string& lame,
                 const std::string& path, std::string& error);
bool saveSound(const Asset& asset, const std::string& lame, const std::string& path,
               std::string& error);

}  // namespace assetgen::detail
