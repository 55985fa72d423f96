#include "platform/label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/system_fonts.h"

namespace pf {

namespace {

// Text is rendered at twice its point size, so it stays sharp in a window at twice the design
// size; the texture then counts half a point per pixel.
constexpr float kPixelsPerPoint = 2;

bool isFontFile(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext;
    for (char ch : name.substr(dot + 1)) ext += char(std::tolower(static_cast<unsigned char>(ch)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// Texts already rendered, by font name, pixel size and text: labels showing the same words
// share one texture (they only tint it when drawn). Entries nothing else holds are dropped once
// the pixels kept pass kTextCacheBytes.
constexpr std::size_t kTextCacheBytes = 8u << 20;
struct TextCache {
    std::map<std::tuple<std::string, int, std::string>, Texture*, std::less<>> textures;
    std::size_t bytes = 0;
    static std::size_t bytesOf(const Texture* t) {
        return std::size_t(t->width()) * std::size_t(t->height()) * 4;
    }
    void add(std::tuple<std::string, int, std::string> key, Texture* t) {
        if (bytes + bytesOf(t) > kTextCacheBytes) dropUnused();
        t->retain();
        bytes += bytesOf(t);
        textures.emplace(std::move(key), t);
    }
    void dropUnused() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second->referenceCount() == 1) {
                bytes -= bytesOf(it->second);
                it->second->release();
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    void clear() {
        for (auto& [key, t] : textures) t->release();
        textures.clear();
        bytes = 0;
    }
};

// A font file open for reading, shared by every size of the font: FreeType reads it in many
// small pieces, each one read where it lies (no seek, no stream buffer to refill). Mapping the
// file instead leaves every page a glyph was read from in memory, and the pages around it: over
// a game most of a large Japanese font, several MB. A font that cannot be opened as a file (an
// asset inside an APK) is read whole instead.
constexpr std::size_t kMaxFontBytes = 64u << 20;
struct FontFile {
    int fd = -1;
    Sint64 size = 0;
    std::vector<unsigned char> read;  // when not opened as a file
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (fd >= 0) ::close(fd);
    }
    // False (and nothing held) when the file can be neither opened nor read.
    bool open(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::string why;
            if (!readStream(path, kMaxFontBytes, &read, &why) || read.empty()) return false;
            size = Sint64(read.size());
            return true;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
            ::close(fd);
            fd = -1;
            return false;
        }
        size = Sint64(st.st_size);
        return true;
    }

    // A stream of its own over the file, for one open font; the font closes it.
    SDL_RWops* stream() const {
        if (fd < 0) return SDL_RWFromConstMem(read.data(), int(read.size()));
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = const_cast<FontFile*>(this);
        rw->hidden.unknown.data2 = new Sint64(0);  // the position
        rw->size = [](SDL_RWops* r) { return file(r).size; };
        rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? at(r)
                                                        : file(r).size;
            if (base + offset < 0) return SDL_SetError("font: seek before the start");
            return at(r) = base + offset;
        };
        rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
            if (size == 0 || count == 0) return 0;
            std::size_t done = 0;
            const std::size_t want = size * count;
            while (done < want) {
                const ssize_t n = ::pread(file(r).fd, static_cast<char*>(out) + done, want - done,
                                          off_t(at(r)) + off_t(done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += std::size_t(n);
            }
            at(r) += Sint64(done);
            return done / size;
        };
        rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
        rw->close = [](SDL_RWops* r) {
            delete static_cast<Sint64*>(r->hidden.unknown.data2);
            SDL_FreeRW(r);
            return 0;
        };
        return rw;
    }

  private:
    static const FontFile& file(SDL_RWops* r) {
        return *static_cast<const FontFile*>(r->hidden.unknown.data1);
    }
    static Sint64& at(SDL_RWops* r) { return *static_cast<Sint64*>(r->hidden.unknown.data2); }
};

struct FontCache {
    std::map<std::string, std::string, std::less<>> resolved;
    // Declared before the fonts, which read from them until they are closed.
    std::map<std::string, std::unique_ptr<FontFile>, std::less<>> files;
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    TextCache texts;
    ~FontCache() {
        texts.clear();
        for (auto& [key, font] : open) {
            if (font && TTF_WasInit()) TTF_CloseFont(font);
        }
    }
};
FontCache& fonts() {
    static FontCache cache;
    return cache;
}

// Null when the font cannot be opened, reported once per file and size as a bad asset (under
// the name it was asked for). Strict mode also draws a probe, so a font that opens but cannot
// draw fails the run where it is loaded rather than showing nothing later.
TTF_Font* openFont(const std::string& file, int pixels, std::string_view name) {
    auto key = std::make_pair(file, pixels);
    auto& open = fonts().open;
    if (auto it = open.find(key); it != open.end()) return it->second;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        pf::log("font %s: %s", file.c_str(), TTF_GetError());
        return nullptr;
    }
    auto& files = fonts().files;
    auto opened = files.find(file);
    if (opened == files.end()) {
        auto f = std::make_unique<FontFile>();
        if (!f->open(file)) f.reset();
        opened = files.emplace(file, std::move(f)).first;
    }
    TTF_Font* font = nullptr;
    SDL_RWops* stream = opened->second ? opened->second->stream() : nullptr;
    if (stream) {
        font = TTF_OpenFontRW(stream, 1, pixels);
    } else {
        font = TTF_OpenFont(file.c_str(), pixels);
    }
    if (!font) {
        Assets::get().reportFailure(name, std::string("font cannot be opened: ") + TTF_GetError());
    } else if (Assets::get().isStrict()) {
        SDL_Surface* probe = TTF_RenderUTF8_Blended(font, "あA", SDL_Color{255, 255, 255, 255});
        if (probe) {
            SDL_FreeSurface(probe);
        } else {
            Assets::get().reportFailure(name, std::string("font cannot draw: ") + TTF_GetError());
            TTF_CloseFont(font);
            font = nullptr;
        }
    }
    open.emplace(std::move(key), font);
    return font;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

unsigned long rendered = 0;

}  // namespace

unsigned long Label::renderedTexts() {
    return rendered;
}

std::string Label::resolveFont(std::string_view font) {
    auto& resolved = fonts().resolved;
    if (auto it = resolved.find(font); it != resolved.end()) return it->second;
    std::string file;
    if (isFontFile(font)) {
        file = Assets::get().fullPath(font);
        if (file.empty()) Assets::get().reportFailure(font, "font not found");
    } else {
        file = systemFonts().find(font);
    }
    resolved.emplace(std::string(font), file);
    return file;
}

namespace {

// The distance from one line's top to the next: the font's own skip and a fifth of its height
// between lines, so a short line of figures ("(1/4)") does not sit on the line under it.
int lineSkip(TTF_Font* ttf) {
    return std::max(1, TTF_FontLineSkip(ttf) + TTF_FontHeight(ttf) / 5);
}

// Texture sides are made a whole even number of points: a label is drawn at half its pixel
// size, and a label centred on a whole point with any other side has its edges off the pixel
// grid, where halving samples single rows and columns and thins or loses thin strokes (the bar
// of 一). So padded, a centred label halves whole pixel pairs.
int wholeEvenPoints(int pixels) {
    return (pixels + 3) / 4 * 4;
}

// The height of `count` lines: each a line skip below the last, the last its font's height.
int linesHeight(TTF_Font* ttf, std::size_t count) {
    return wholeEvenPoints(lineSkip(ttf) * int(count - 1) + std::max(1, TTF_FontHeight(ttf)));
}

// White lines, each centred, on transparent white: blending keeps the edges white, only alpha
// varies, so colour modulation later gives clean edges in any colour. Null when no line draws.
SDL_Surface* drawLines(TTF_Font* ttf, const std::vector<std::string_view>& lines) {
    std::vector<SDL_Surface*> drawn(lines.size(), nullptr);
    int width = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::string line(lines[i]);
        drawn[i] = TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn[i]) {
            pf::log("label \"%s\": %s", line.c_str(), TTF_GetError());
            continue;
        }
        width = std::max(width, drawn[i]->w);
    }
    const int skip = lineSkip(ttf);
    const int height = linesHeight(ttf, lines.size());
    SDL_Surface* surface = nullptr;
    if (width > 0) {
        width = wholeEvenPoints(width);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    }
    if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!drawn[i]) continue;
            SDL_SetSurfaceBlendMode(drawn[i], SDL_BLENDMODE_BLEND);
            SDL_Rect at{(width - drawn[i]->w) / 2, skip * int(i), drawn[i]->w, drawn[i]->h};
            SDL_BlitSurface(drawn[i], nullptr, surface, &at);
        }
    }
    for (SDL_Surface* d : drawn) {
        if (d) SDL_FreeSurface(d);
    }
    return surface;
}

// The size drawLines gives, measured without drawing; 0 × 0 when no line would draw.
Size measureLines(TTF_Font* ttf, const std::vector<std::string_view>& lines) {
    int width = 0;
    for (std::string_view l : lines) {
        if (l.empty()) continue;
        std::string line(l);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(ttf, line.c_str(), &w, &h) != 0) {
            pf::log("label \"%s\": %s", line.c_str(), TTF_GetError());
            continue;
        }
        width = std::max(width, w);
    }
    if (width == 0) return Size();
    return Size(float(wholeEvenPoints(width)), float(linesHeight(ttf, lines.size())));
}

}  // namespace

Texture* Label::renderText(std::string_view text, std::string_view font, float size) {
    auto finish = [](Texture* t) {
        t->setPointsPerPixel(1 / kPixelsPerPoint);
        return t;
    };
    if (text.empty()) return finish(Texture::createWithSurface(nullptr, std::string()));
    ++rendered;
    int pixels = std::max(1, int(std::lround(size * kPixelsPerPoint)));
    auto& cached = fonts().texts.textures;
    if (auto it = cached.find(std::make_tuple(std::string(font), pixels, std::string(text)));
        it != cached.end()) {
        return it->second;
    }
    std::string file = resolveFont(font);
    if (file.empty()) return finish(Texture::createWithSurface(nullptr, std::string()));
    const std::string_view shownName = font.empty() ? std::string_view(file) : font;
    TTF_Font* ttf = openFont(file, pixels, shownName);
    if (!ttf) return finish(Texture::createWithSurface(nullptr, std::string()));

    // The texture can draw its text again, so it gives up its pixels like a picture from the
    // pack: once uploaded, and when the budget needs the room.
    auto draw = [file, pixels, name = std::string(shownName), text = std::string(text)] {
        TTF_Font* f = openFont(file, pixels, name);
        return f ? drawLines(f, splitLines(text)) : nullptr;
    };
    Texture* t = nullptr;
    if (TextureCache::get().decodesWhenDrawn()) {
        // Hosts that draw only when asked measure now and draw the glyphs if a frame shows them.
        const Size measured = measureLines(ttf, splitLines(text));
        t = Texture::createDrawn(int(measured.width), int(measured.height), std::string(),
                                 std::move(draw));
    } else if (SDL_Surface* drawn = drawLines(ttf, splitLines(text))) {
        t = Texture::createDrawn(drawn->w, drawn->h, std::string(), std::move(draw), drawn);
    } else {
        t = Texture::createWithSurface(nullptr, std::string());
    }
    finish(t);
    if (!t->empty()) fonts().texts.add({std::string(font), pixels, std::string(text)}, t);
    return t;
}

void Label::forgetRenderedTexts() {
    fonts().texts.clear();
}

bool Label::init(std::string_view text, std::string_view font, float size) {
    if (!Sprite::init(Rect())) return false;
    text_ = std::string(text);
    font_ = std::string(font);
    fontSize_ = size;
    render();
    return true;
}

void Label::setString(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    render();
}

void Label::setColor(Color3B c) {
    // White glyphs, tinted when drawn.
    Sprite::setColor(c);
}

// Empty text gives an empty texture and a content size of 0 × 0: there is nothing to lay out.
void Label::render() {
    Texture* t = renderText(text_, font_, fontSize_);
    texture_ = t;
    setTextureRect(Rect(0, 0, float(t->width()), float(t->height())));
}

}  // namespace pf
