// The default asset pack generator: what the pack holds (the manifest plus the game's own
// tables), how each file is made, and the incremental run that writes only what changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LayoutElement;

namespace assetgen {

enum class Kind : std::uint8_t { Picture, Sound, Music, Font };

// Something drawn on a view picture: a hotspot or a puzzle picture of its layout, in picture
// pixels (origin top left).
struct Mark {
    int tag = 0;
    bool picture = false;   // a puzzle picture of the layout rather than a hotspot
    float corners[4][2]{};  // the element's own (possibly rotated) rectangle
    float box[4]{};         // x, y, w, h: the enclosing box the game hit-tests
    std::string caption;    // where the hotspot leads
};

struct Asset {
    Kind kind = Kind::Picture;
    std::string name;  // path inside the pack: "bg4-1.png", "fonts/ipamp.ttf"
    int width = 0, height = 0;
    std::string caption;  // pictures: the text written on it; fonts: the source file
    std::string origin;   // "manifest:LINE", "views", "items"
    // View pictures: their layout, and the tag drawn pressed (the organ's key pictures).
    bool view = false;
    std::string subtitle;
    std::vector<Mark> marks;
    int pressedTag = 0;
    // Pictures drawn with another view's layout (a key pressed, a frame of a story event's run):
    // that view.
    std::string layoutOf;
    // A view drawn only to cut a state picture of its layout out of it: that picture, whose look
    // of one spot (the illustrated pack's override rows under its name) replaces the view's own.
    std::string stateOf;
};

// (view file, tag) -> the few words written on that hotspot: where it leads.
using Captions = std::map<std::pair<std::string, int>, std::string>;

// Manifest lines: "picture NAME WxH [caption]", "sound NAME", "music NAME",
// "font NAME SOURCEPATH"; '#' comments and blank lines are skipped. Rows must be sorted by kind
// then name, without repeats. Each problem is reported as "manifest:LINE: what".
std::vector<Asset> parseManifest(std::string_view text, std::vector<std::string>& errors);
// The captions of every hotspot the touch rule table tests: the views it leads to, the items it
// takes, the story events and passages it starts, the puzzle button it is.
Captions touchRuleCaptions();

// The mark a layout element of `view` draws: its box as the game hit-tests it, its own rectangle
// turned as the game turns it, and its caption (the picture's name for a picture without one).
Mark markOf(const LayoutElement& e, const Captions& captions, std::string_view view);

// The whole pack: the manifest's rows, then (when `withTables`) every view of the views table
// with its puzzle pictures and every item picture of the catalogue. A manifest row for a name a
// table also gives wins (it sets that picture's size). Pictures named after a view plus
// "button{k}" are drawn as that view with its k-th element pressed.
std::vector<Asset> assemblePack(std::vector<Asset> manifest, const Captions& captions,
                                bool withTables);

struct Options {
    std::string outDir;
    std::string stampFile;      // touched after a successful run; empty: none
    std::string labelFont;      // empty: IPA Gothic through fontconfig
    std::string lame = "lame";  // the MP3 encoder, looked up on PATH
    unsigned threads = 0;       // 0: one per core
    // "map": views show their hotspots' boxes, tags and where they lead (for developers);
    // "illustrated": everything drawn as the player sees the house.
    std::string style = "map";
};

struct Report {
    int total = 0, written = 0, unchanged = 0, removed = 0;
    double seconds = 0;
    std::vector<std::string> errors;
};

// Makes every asset into opts.outDir. A file whose recipe and generator are those of the last run
// is left alone; anything else is made again and written only when its bytes differ. Files the
// last run made that are no longer in the pack are removed.
Report generate(const std::vector<Asset>& assets, const Options& opts);

// ---- Pieces, exposed for the tests ----

inline constexpr int kSampleRate = 44100;
// A short tone of the name's own pitch and envelope, 0.15-0.6 s.
std::vector<std::int16_t> synthEffect(std::string_view name);
// A loop of a few notes, 2-4 s, every note a whole number of periods, so it repeats without a
// click.
std::vector<std::int16_t> synthLoop(std::string_view name);
// A mono 16-bit PCM WAV file.
std::string wavFile(const std::vector<std::int16_t>& samples);

// The colour hotspot outlines are drawn in.
inline constexpr std::uint8_t kHotspotRgb[3] = {255, 236, 64};

// The installed file of a font family through fontconfig, or `fallback` if it is not there.
std::string findFont(const char* family, const std::string& fallback);

// Runs a program (argv[0] looked up on PATH) without a shell; its exit code, or -1 when it could
// not be started or died on a signal.
int runProgram(const std::vector<std::string>& argv);

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace assetgen
