// Placeholder pictures: views with their hotspots marked, and shapes with their names on them.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <vector>

#include "tools/assetgen/make.h"

namespace assetgen::detail {

namespace {

// Draws one asset and saves it as a PNG. savePicture makes a cleared Canvas of the asset's size,
// hands it to drawView or drawPicture, then writes out the surface. Shapes and text end in
// Canvas::blend, while gradient writes its pixels directly. Text goes through writeText, which
// picks line breaks and a size with fitPoints, gets the face from LabelFont and stamps the
// rendered lines. Opening and closing faces takes the one mutex here, because the generator draws
// on several threads and SDL_ttf shares state between faces; SDL_ttf must be initialised first.
std::mutex& ttfLock() {
    static std::mutex m;
    return m;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba withAlpha(Rgba c, std::uint8_t a) {
    return {c.r, c.g, c.b, a};
}

// Hue in degrees, saturation and lightness 0..1.
Rgba hsl(float h, float s, float l, std::uint8_t a = 255) {
    // The double fmod brings any hue into 0..360, negative ones too: -30 becomes 330, and 390
    // becomes 30. Callers can therefore add an offset to a hue without wrapping it themselves.
    h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f);
    // c is the spread between the strongest and weakest channel, x the middle channel and m the
    // amount added to all three to reach the lightness. For h 120, s 0.5, l 0.4: c is 0.4, x is 0
    // and m is 0.2, giving 0.2, 0.6, 0.2, or 51, 153, 51 in bytes.
    const float c = (1 - std::fabs(2 * l - 1)) * s;
    const float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    const float m = l - c / 2;
    float r = 0, g = 0, b = 0;
    if (h < 60)
        r = c, g = x;
    else if (h < 120)
        r = x, g = c;
    else if (h < 180)
        g = c, b = x;
    else if (h < 240)
        g = x, b = c;
    else if (h < 300)
        r = x, b = c;
    else
        r = c, b = x;
    // lround returns long, so the clamp limits are long as well; with plain ints std::clamp could
    // not settle on one type.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
    };
    return {byte(r + m), byte(g + m), byte(b + m), a};
}

// An RGBA surface with the few drawing operations the pictures need; colours blend over what is
// there.
class Canvas {
  public:
    Canvas(int w, int h)
        : w_(w), h_(h), s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        // Zero is fully transparent, so whatever no drawing touches stays see-through in the saved
        // picture.
        if (s_) SDL_FillRect(s_, nullptr, 0);
    }
    ~Canvas() { SDL_FreeSurface(s_); }
    // The canvas owns its surface, and a copy would free the same one twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Surface* surface() const { return s_; }
    int width() const { return w_; }
    int height() const { return h_; }

    void blend(int x, int y, Rgba c, float cover = 1.0f) {
        // Points off the canvas are dropped here, which lets line and stamp run over the edges
        // without clipping first.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        // RGBA32 means red, green, blue, alpha in byte order on any machine, so p[0] to p[3] are
        // the channels. Rows are pitch bytes apart, which need not equal four times the width.
        std::uint8_t* p = static_cast<std::uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        // Coverage scales the colour's own alpha, rounded: alpha 200 at cover 0.75 gives 150. Full
        // coverage keeps the alpha exactly.
        const int sa = cover >= 1.0f ? c.a : static_cast<int>(c.a * std::max(cover, 0.0f) + 0.5f);
        if (sa <= 0) return;
        const int src[3] = {c.r, c.g, c.b};
        const int da = p[3];
        // In both cases the old pixel has no weight, so the source is stored as it is. The general
        // formula would give the same result with rest at 0.
        if (sa == 255 || da == 0) {
            for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(src[i]);
            p[3] = static_cast<std::uint8_t>(sa);
            return;
        }
        // "Over" in integers: out alpha = sa + da (1 - sa), colours weighted by their alphas.
        const int rest = da * (255 - sa);  // in 255ths of 255ths
        // Black at alpha 50 over opaque grey 200: rest is 255 * 205 = 52275 and oa255 is 65025, so
        // the channel becomes 161 and the alpha stays 255. As sa is at least 1 here, the divisor
        // cannot be zero, and the products fit easily in an int.
        const int oa255 = sa * 255 + rest;
        for (int i = 0; i < 3; ++i) {
            p[i] = static_cast<std::uint8_t>((src[i] * sa * 255 + p[i] * rest + oa255 / 2) / oa255);
        }
        p[3] = static_cast<std::uint8_t>((oa255 + 127) / 255);
    }

    void fillRect(float x, float y, float w, float h, Rgba c) {
        // Edges round outwards, so a partly covered pixel gets the full colour: x 2.5 with w 3
        // fills pixels 2 to 5. Use fillShape where soft edges matter.
        const int x0 = std::max(0, static_cast<int>(std::floor(x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(y)));
        const int x1 = std::min(w_, static_cast<int>(std::ceil(x + w)));
        const int y1 = std::min(h_, static_cast<int>(std::ceil(y + h)));
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) blend(px, py, c);
        }
    }

    // Vertical gradient from `top` to `bottom`, opaque, over everything.
    void gradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            // t is 0 on the first row and 1 on the last; a canvas one pixel high would otherwise
            // divide zero by zero.
            const float t = h_ > 1 ? static_cast<float>(y) / static_cast<float>(h_ - 1) : 0;
            // The bytes are promoted to int before subtracting, so a gradient may also run
            // downwards: from 100 to 50 at t 0.5 gives 75.
            auto mix = [t](std::uint8_t a, std::uint8_t b) {
                return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f);
            };
            const std::uint8_t px[4] = {mix(top.r, bottom.r), mix(top.g, bottom.g),
                                        mix(top.b, bottom.b), 255};
            std::uint8_t* row = static_cast<std::uint8_t*>(s_->pixels) + y * s_->pitch;
            for (int x = 0; x < w_; ++x) std::copy(px, px + 4, row + 4 * x);
        }
    }

    // Any shape given by a coverage test at pixel centres, 4 samples a pixel for soft edges.
    template <typename Inside>
    void fillShape(float x0, float y0, float x1, float y1, Rgba c, Inside inside) {
        // The bounds limit which pixels are tested, so whatever part of the shape lies outside
        // them is not drawn.
        const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int px1 = std::min(w_, static_cast<int>(std::ceil(x1)));
        const int py1 = std::min(h_, static_cast<int>(std::ceil(y1)));
        for (int y = py0; y < py1; ++y) {
            for (int x = px0; x < px1; ++x) {
                int hits = 0;
                // The samples sit a quarter pixel in from each side. A pixel with two of its four
                // samples inside is blended at cover 0.5, which turns alpha 255 into 128.
                for (float sy : {0.25f, 0.75f}) {
                    for (float sx : {0.25f, 0.75f}) hits += inside(x + sx, y + sy) ? 1 : 0;
                }
                if (hits) blend(x, y, c, hits / 4.0f);
            }
        }
    }

    void fillRoundRect(float x, float y, float w, float h, float r, Rgba c) {
        // The radius may not pass half the shorter side, or the clamps below would get a low limit
        // above their high one. A 10 by 4 box asking for 5 gets 2.
        r = std::min({r, w / 2, h / 2});
        fillShape(x, y, x + w, y + h, c, [=](float px, float py) {
            // (cx, cy) is the nearest point of the rectangle left after taking r off each side; a
            // sample is inside when it lies within r of it. In a 10 by 10 box with r 3, sample
            // (0.25, 0.25) measures from (3, 3) and falls outside, while (0.25, 5.25) is 2.75 away
            // and falls inside.
            const float cx = std::clamp(px, x + r, x + w - r);
            const float cy = std::clamp(py, y + r, y + h - r);
            const float dx = px - cx, dy = py - cy;
            return px >= x && px <= x + w && py >= y && py <= y + h && dx * dx + dy * dy <= r * r;
        });
    }

    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
        fillShape(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float px, float py) {
            // Dividing by the radii turns the ellipse into a unit circle, so both radii must be
            // above zero.
            const float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return dx * dx + dy * dy <= 1;
        });
    }

    // A convex polygon, either winding.
    void fillPolygon(const std::vector<std::pair<float, float>>& pts, Rgba c) {
        // The limits start reversed so that the first point replaces them. An empty list leaves
        // them reversed, and fillShape then visits no pixel.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto [x, y] : pts) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        fillShape(x0, y0, x1, y1, c, [&](float px, float py) {
            // A sample is inside when it lies on the same side of every edge; the first nonzero
            // cross product sets which side, so winding does not matter. For corners (0,0),
            // (10,0), (10,10), (0,10), sample (5,5) gives 50 at each edge, while (12,5) gives -20
            // at the second and is rejected. A sample exactly on an edge's line does not count
            // against it.
            int sign = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                const auto [ax, ay] = pts[i];
                const auto [bx, by] = pts[(i + 1) % pts.size()];
                const float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
                const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                if (s == 0) continue;
                if (sign == 0) sign = s;
                if (s != sign) return false;
            }
            return true;
        });
    }

    // A thick line; with `dash` > 0, dashes and gaps of that length.
    void line(float x0, float y0, float x1, float y1, float thick, Rgba c, float dash = 0) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // Two steps per pixel of length leave no gaps between stamps. The minimum of one keeps the
        // division below valid and makes a line of no length a single dot.
        const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
        // Each step stamps a square of 2 * half + 1 pixels, so the drawn width is odd: thick 1
        // gives one pixel, 2 and 3 give three, 4 gives five.
        const int half = std::max(0, static_cast<int>(std::lround(thick / 2 - 0.5f)));
        // Each pixel once, so a translucent line does not darken where its stamps overlap.
        const int bx = static_cast<int>(std::floor(std::min(x0, x1))) - half - 1;
        const int by = static_cast<int>(std::floor(std::min(y0, y1))) - half - 1;
        // The extra pixels leave room for the stamp's half width on both sides and for lround
        // moving a centre past the end of the line.
        const int bw = static_cast<int>(std::ceil(std::fabs(x1 - x0))) + 2 * half + 3;
        const int bh = static_cast<int>(std::ceil(std::fabs(y1 - y0))) + 2 * half + 3;
        std::vector<bool> done(static_cast<size_t>(bw) * static_cast<size_t>(bh), false);
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            // The distance walked is counted in dash lengths and the odd ones are skipped: with
            // dash 6, pixels 0 to 6 are drawn, 6 to 12 left out, 12 to 18 drawn. A line thus
            // begins with a dash.
            if (dash > 0 && static_cast<int>(t * len / dash) % 2 == 1) continue;
            const int cx = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int cy = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            for (int y = cy - half; y <= cy + half; ++y) {
                for (int x = cx - half; x <= cx + half; ++x) {
                    const int lx = x - bx, ly = y - by;
                    if (lx < 0 || ly < 0 || lx >= bw || ly >= bh) continue;
                    const size_t k =
                        static_cast<size_t>(ly) * static_cast<size_t>(bw) + static_cast<size_t>(lx);
                    if (done[k]) continue;
                    done[k] = true;
                    blend(x, y, c);
                }
            }
        }
    }

    // The points must run round the shape in order, as each is joined to the next and the last to
    // the first. Each side is a line of its own, so dashes start afresh at every corner.
    void outline(const float (&pts)[4][2], float thick, Rgba c, float dash = 0) {
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            line(pts[i][0], pts[i][1], pts[j][0], pts[j][1], thick, c, dash);
        }
    }

    void outlineRect(float x, float y, float w, float h, float thick, Rgba c, float dash = 0) {
        // The far sides run through the last pixel inside the rectangle: x 10 with w 5 puts the
        // right side at 14, not 15.
        const float pts[4][2] = {{x, y}, {x + w - 1, y}, {x + w - 1, y + h - 1}, {x, y + h - 1}};
        outline(pts, thick, c, dash);
    }

    // Blends a rendered text surface (its alpha is the coverage) in colour `c`.
    void stamp(SDL_Surface* text, int x, int y, Rgba c) {
        // Converting first puts the alpha in the top eight bits of every pixel value, whatever
        // format the text came in. If it fails, nothing is drawn.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return;
        for (int ty = 0; ty < argb->h; ++ty) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + ty * argb->pitch);
            for (int tx = 0; tx < argb->w; ++tx) {
                // The text's own colour is ignored, so one rendered surface can serve for both the
                // dark edge and the coloured letters.
                const std::uint32_t a = row[tx] >> 24;
                if (a) blend(x + tx, y + ty, c, a / 255.0f);
            }
        }
        SDL_FreeSurface(argb);
    }

  private:
    int w_, h_;
    // Owned, and null when SDL could not create it. The drawing methods do not check, so
    // savePicture tests surface() before it draws.
    SDL_Surface* s_;
};

// There is one more line than there are newlines, so empty text gives one empty line and "a\n"
// gives "a" and an empty one.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (true) {
        const size_t nl = text.find('\n');
        lines.emplace_back(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

// Top left corner and size in canvas pixels. Fractions are kept through the layout and rounded
// when something is drawn.
struct Box {
    float x, y, w, h;
};

// The largest size from `maxPt` down to `minPt` at which every line fits in the box (`minPt` when
// none does).
int fitPoints(LabelFont& font, const std::vector<std::string>& lines, Box box, int maxPt,
              int minPt) {
    // All lines together must fit the height and each line the width. Blank lines count towards
    // the height, and a size whose font cannot be opened counts as not fitting.
    auto fits = [&](int pt) {
        TTF_Font* f = font.at(pt);
        if (!f) return false;
        const int skip = TTF_FontLineSkip(f);
        if (skip * static_cast<int>(lines.size()) > box.h) return false;
        for (const std::string& l : lines) {
            int w = 0, h = 0;
            if (!l.empty() && (TTF_SizeUTF8(f, l.c_str(), &w, &h) != 0 || w > box.w)) {
                return false;
            }
        }
        return true;
    };
    int lo = minPt, hi = std::max(minPt, maxPt), best = minPt;
    // The halving search relies on text that fits at one size also fitting at smaller ones.
    // Between 7 and 20 with a true limit of 12 it tries 13, 9, 11 and 12. Each size tried stays
    // open in the LabelFont for later calls.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// Writes `text` centred in `box` at the largest size that fits, broken into lines where that reads
// larger, with a dark edge so it reads on any colour. Returns the height used.
float writeText(Canvas& canvas, LabelFont& font, std::string_view text, Box box, Rgba colour,
                int maxPt, int minPt = 7) {
    // A box this small is left blank, and the height of 0 tells the caller that nothing was
    // written.
    if (text.empty() || box.w < 4 || box.h < 4) return 0;
    // Break at the commas, then also before each alternative, when that reads larger.
    auto breakAt = [](std::string t, std::string_view sep, std::string_view with) {
        // The search resumes after the inserted text, so a replacement is not searched again.
        for (size_t i = t.find(sep); i != std::string::npos; i = t.find(sep, i + with.size())) {
            t.replace(i, sep.size(), with);
        }
        return t;
    };
    const std::string commas = breakAt(std::string(text), ", ", "\n");
    // "a, b / c" is tried as it stands, then as "a" over "b / c", then as "a", "b" and "/ c" on
    // three lines.
    const std::string candidates[] = {std::string(text), commas, breakAt(commas, " / ", "\n/ ")};
    std::vector<std::string> lines;
    int best = 0;
    for (const std::string& c : candidates) {
        std::vector<std::string> split = splitLines(c);
        const int pt = fitPoints(font, split, box, maxPt, minPt);
        // On equal sizes the earlier candidate stays, so text is not broken unless that makes it
        // larger. Starting from 0 lets the first candidate in, provided minPt is above 0.
        if (pt > best) {
            best = pt;
            lines = std::move(split);
        }
    }
    TTF_Font* f = font.at(best);
    if (!f) return 0;
    const int skip = TTF_FontLineSkip(f);
    const float total = static_cast<float>(skip * static_cast<int>(lines.size()));
    // When not even minPt fits, total can exceed the box; the text then spills evenly above and
    // below it.
    float y = box.y + (box.h - total) / 2;
    const SDL_Color white{255, 255, 255, 255};
    const int edge = best >= 20 ? 2 : 1;
    for (const std::string& l : lines) {
        if (!l.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.c_str(), white)) {
                const int x = static_cast<int>(std::lround(box.x + (box.w - s->w) / 2));
                const int yy = static_cast<int>(std::lround(y));
                // The edge is the same text stamped at every offset around its place, 8 times for
                // edge 1 and 24 for edge 2. It has to come before the coloured stamp, which would
                // otherwise be covered.
                for (int dy = -edge; dy <= edge; ++dy) {
                    for (int dx = -edge; dx <= edge; ++dx) {
                        if (dx || dy) canvas.stamp(s, x + dx, yy + dy, {0, 0, 0, 150});
                    }
                }
                canvas.stamp(s, x, yy, colour);
                SDL_FreeSurface(s);
                // IPA Gothic's low line sits below the descent SDL_ttf renders, so draw it.
                for (size_t u = l.find('_'); u != std::string::npos; u = l.find('_', u + 1)) {
                    int x0 = 0, x1 = 0, h = 0;
                    // The widths of the text up to the underscore and through it give the start
                    // and end of the bar. For "a_b" these are the widths of "a" and "a_".
                    TTF_SizeUTF8(f, l.substr(0, u).c_str(), &x0, &h);
                    TTF_SizeUTF8(f, l.substr(0, u + 1).c_str(), &x1, &h);
                    const float base = static_cast<float>(yy + TTF_FontAscent(f) + 1);
                    // The bar grows with the letters: at 24 points it is 2 pixels thick, and it
                    // does not go below 1.
                    const float thick = std::max(1.0f, static_cast<float>(best) / 12.0f);
                    canvas.fillRect(static_cast<float>(x + x0), base, static_cast<float>(x1 - x0),
                                    thick, colour);
                }
            }
        }
        // Blank lines move down as well, keeping the spacing that total was worked out from.
        y += static_cast<float>(skip);
    }
    return total;
}

// ---- Views ----

// Rooms 1-4 are warm, rooms 5-8 cool; each room its own hue; a view further in is darker.
Rgba roomColour(std::string_view name, float lightness) {
    static constexpr float kHues[9] = {270, 12, 32, 52, 340, 205, 178, 232, 150};
    // A name without a room from 1 to 8 uses slot 0 and a low saturation, so it comes out nearly
    // grey and the index stays inside the table.
    const int room = roomOf(name);
    const bool known = room >= 1 && room <= 8;
    return hsl(kHues[known ? room : 0], known ? 0.45f : 0.12f, lightness);
}

// The view's name and subtitle take the top of the picture.
constexpr float kTitleBand = 72;

// A picture laid exactly over a hotspot (a spot's later state) is that spot's: the spot's own
// outline and caption stand for it.
bool overSpot(const Asset& a, const Mark& m) {
    if (!m.picture) return false;
    return std::any_of(a.marks.begin(), a.marks.end(), [&](const Mark& h) {
        // Pictures are compared with hotspots alone; without this test a picture would match
        // itself and no picture would be marked.
        if (h.picture) return false;
        for (int i = 0; i < 4; ++i) {
            if (std::fabs(h.box[i] - m.box[i]) > 0.5f) return false;
        }
        return true;
    });
}

void drawView(Canvas& c, const Asset& a, LabelFont& font) {
    const std::string_view name(a.name);
    const int depth = static_cast<int>(std::count(name.begin(), name.end(), '-'));
    // Each hyphen after the first takes 0.05 off the lightness: bg4-3-1.png has two and gets 0.37.
    // The floor of 0.18 takes over at six and keeps the lower end of the gradient above black.
    const float l = std::max(0.18f, 0.42f - 0.05f * static_cast<float>(depth - 1));
    c.gradient(roomColour(name, l + 0.06f), roomColour(name, l - 0.08f));

    const Rgba hot{kHotspotRgb[0], kHotspotRgb[1], kHotspotRgb[2], 255};
    const Rgba pictureMark{120, 230, 255, 255};
    std::vector<Mark> marks;
    for (const Mark& m : a.marks) {
        // Filtering once up front gives the three passes below the same marks.
        if (!overSpot(a, m)) marks.push_back(m);
    }
    // Shade every box first, so no box darkens another's outline.
    for (const Mark& m : marks) {
        const Rgba ink = m.picture ? pictureMark : hot;
        c.fillRect(m.box[0], m.box[1], m.box[2], m.box[3], {0, 0, 0, 50});
        // The pressed spot is filled by its corners rather than its box, so a turned spot keeps
        // its true shape.
        if (m.tag == a.pressedTag) {
            std::vector<std::pair<float, float>> pts;
            for (const auto& p : m.corners) pts.emplace_back(p[0], p[1]);
            c.fillPolygon(pts, withAlpha(ink, 170));
        }
    }
    for (const Mark& m : marks) {
        const Rgba ink = m.picture ? pictureMark : hot;
        // A turned hotspot hits in its whole enclosing box: show that box too.
        const bool turned = std::fabs(m.corners[0][1] - m.corners[1][1]) > 0.5f;
        if (turned) {
            c.outlineRect(m.box[0], m.box[1], m.box[2], m.box[3], 1, withAlpha(ink, 160), 6);
        }
        // Hotspots get a thick solid outline and pictures a thinner dashed one, so they differ by
        // more than colour.
        c.outline(m.corners, m.picture ? 2 : 3, ink, m.picture ? 5 : 0);
    }
    // Tags and captions after all outlines, so overlapping spots stay readable.
    for (const Mark& m : marks) {
        const Rgba ink = m.picture ? pictureMark : hot;
        const Box box{m.box[0] + 3, m.box[1] + 3, m.box[2] - 6, m.box[3] - 6};
        // In a box 36 high the inner height is 30, so the tag takes 10 and the caption 20. From 66
        // inner pixels up the tag stays at 22.
        const float tagH = std::min(22.0f, box.h / 3);
        // Under the view's name the tag goes to the bottom of the box.
        const bool low = box.y < kTitleBand;
        writeText(c, font, "#" + std::to_string(m.tag),
                  {box.x, low ? box.y + box.h - tagH : box.y, box.w, tagH}, ink, 18);
        writeText(c, font, m.caption, {box.x, low ? box.y : box.y + tagH, box.w, box.h - tagH},
                  {255, 255, 255, 255}, 20);
    }
    // A name without a dot is used whole, since substr then runs to the end.
    std::string_view title = name.substr(0, name.rfind('.'));
    const float used = writeText(c, font, title, {10, 4, static_cast<float>(c.width()) - 20, 58},
                                 {255, 255, 255, 255}, 46);
    // The subtitle follows the height the title really took, but starts no higher than 44: a title
    // 30 high puts it at 44, one 52 high at 56.
    writeText(c, font, a.subtitle,
              {10, 4 + std::max(used, 40.0f), static_cast<float>(c.width()) - 20, 24},
              {235, 235, 235, 255}, 18);
}

// ---- Other pictures ----

enum class Style : std::uint8_t {
    Scene,        // a full-screen picture
    Dark,         // the black backdrop the game fades through
    Transparent,  // nothing at all
    Panel,        // a frame that other things sit on
    Button,
    Arrow,
    Item,
    Figure,  // a character
    Hand,    // the clock hand
    Card,
};

// How a rule's text is compared with the asset's full name, extension included and case respected.
enum class Match : std::uint8_t { Exact, Prefix, Contains };

struct StyleRule {
    const char* text;
    Match match;
    Style style;
};

// First matching row decides; then full-screen sizes are scenes and the rest cards.
constexpr StyleRule kStyles[] = {
    {"toumei.png", Match::Exact, Style::Transparent},
    {"background0.png", Match::Exact, Style::Dark},
    {"bg3-6black.png", Match::Exact, Style::Dark},
    {"bg1-3-3a-2a-1a_item1.png", Match::Exact, Style::Hand},
    {"arrow_", Match::Prefix, Style::Arrow},
    {"novel_arrow", Match::Prefix, Style::Arrow},
    {"frame", Match::Contains, Style::Panel},
    {"popupbackground", Match::Prefix, Style::Panel},
    {"button", Match::Contains, Style::Button},
    {"item2_16", Match::Prefix, Style::Figure},
    {"item4_21.", Match::Prefix, Style::Figure},
    {"item", Match::Prefix, Style::Item},
    {"adom", Match::Prefix, Style::Figure},
    {"kahoru", Match::Prefix, Style::Figure},
    {"laban", Match::Prefix, Style::Figure},
    {"tsuahobu", Match::Prefix, Style::Figure},
    {"yaroku", Match::Prefix, Style::Figure},
};

Style styleOf(const Asset& a) {
    // Order matters where a name meets several rows: item2_16.png fits both a Figure row and the
    // later, broader item row, and becomes a Figure because that row comes first. Put narrow rows
    // above broad ones.
    for (const StyleRule& r : kStyles) {
        const std::string_view n(a.name);
        const bool hit = r.match == Match::Exact    ? n == r.text
                         : r.match == Match::Prefix ? n.starts_with(r.text)
                                                    : n.find(r.text) != std::string_view::npos;
        if (hit) return r.style;
    }
    // Both sides must reach the limit, so 854 by 479 is still a card.
    if (a.width >= 854 && a.height >= 480) return Style::Scene;
    return Style::Card;
}

void drawPicture(Canvas& c, const Asset& a, LabelFont& font) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The hue depends on the name alone, so a picture keeps its colour when its size or caption
    // changes.
    const float hue = static_cast<float>(fnv1a(a.name) % 360);
    const Style style = styleOf(a);
    const std::string stem = a.name.substr(0, a.name.rfind('.'));
    // Both choices are existing strings, so this refers to one of them without copying; stem has
    // to live as long as main.
    const std::string& main = a.caption.empty() ? stem : a.caption;
    // These are the defaults for the caption written after the switch. A case that breaks may
    // change them; one that returns has finished its picture and skips the caption.
    Box text{w * 0.08f, h * 0.1f, w * 0.84f, h * 0.8f};
    int points = 44;
    Rgba ink{255, 255, 255, 255};
    switch (style) {
        case Style::Transparent:
            return;
        case Style::Dark:
            c.fillRect(0, 0, w, h, {8, 8, 12, 255});
            writeText(c, font, stem, {0, h - 30, w, 24}, {70, 70, 80, 255}, 16);
            return;
        case Style::Scene:
            c.gradient(hsl(hue, 0.35f, 0.35f), hsl(hue + 40, 0.35f, 0.16f));
            points = 56;
            break;
        case Style::Panel: {
            const float r = std::min(w, h) * 0.08f;
            c.fillRoundRect(0, 0, w, h, r, hsl(hue, 0.25f, 0.22f, 220));
            // A thickness of 4 draws five pixels, two either side of the centre, so placing it 3
            // pixels in leaves one clear pixel at each edge.
            const float pts[4][2] = {{3, 3}, {w - 4, 3}, {w - 4, h - 4}, {3, h - 4}};
            c.outline(pts, 4, hsl(hue, 0.5f, 0.75f));
            // The name in a corner, out of the way of what is shown on the frame.
            writeText(c, font, stem, {10, 8, w * 0.5f, std::min(20.0f, h * 0.2f)},
                      {200, 200, 210, 255}, 14);
            return;
        }
        case Style::Button:
            c.fillRoundRect(0, 0, w, h, std::min(w, h) * 0.3f, hsl(hue, 0.55f, 0.32f));
            // The lighter shape sits 2 pixels inside the darker one, which leaves a rim around the
            // button.
            c.fillRoundRect(2, 2, w - 4, h - 4, std::min(w, h) * 0.28f, hsl(hue, 0.55f, 0.45f));
            text = {w * 0.06f, h * 0.06f, w * 0.88f, h * 0.88f};
            break;
        case Style::Arrow:
            c.fillEllipse(w / 2, h / 2, w / 2, h / 2, hsl(hue, 0.5f, 0.35f, 230));
            points = 64;
            break;
        case Style::Item:
            c.fillEllipse(w / 2, h / 2, w * 0.48f, h * 0.48f, hsl(hue, 0.5f, 0.4f));
            text = {w * 0.14f, h * 0.2f, w * 0.72f, h * 0.6f};
            points = 36;
            break;
        case Style::Figure:
            // At height 200 the head spans 14 to 66 and the body 68 to 200, and the caption box
            // from 90 to 150 lies on the body.
            c.fillEllipse(w / 2, h * 0.2f, w * 0.17f, h * 0.13f, hsl(hue, 0.35f, 0.55f, 235));
            c.fillRoundRect(w * 0.15f, h * 0.34f, w * 0.7f, h * 0.66f, w * 0.2f,
                            hsl(hue, 0.35f, 0.4f, 235));
            text = {w * 0.18f, h * 0.45f, w * 0.64f, h * 0.3f};
            points = 40;
            break;
        case Style::Hand:
            c.fillPolygon({{w / 2, 0}, {w, h * 0.12f}, {0, h * 0.12f}}, {230, 230, 230, 255});
            // The shaft starts at a tenth of the height, above the base of the tip at 0.12, so no
            // gap shows between them.
            c.fillRect(w * 0.3f, h * 0.1f, w * 0.4f, h * 0.9f, {230, 230, 230, 255});
            return;
        case Style::Card:
            c.fillRoundRect(0, 0, w, h, std::min(w, h) * 0.12f, hsl(hue, 0.45f, 0.38f));
            break;
    }
    // The file's stem goes under the caption when the picture is large enough. Without a caption
    // the stem is already the main text and would appear twice.
    const bool room = !a.caption.empty() && h >= 60 && w >= 80;
    // The strip taken off here must match the one written below: on a card 100 high it is 18, so
    // the caption keeps 62 of its 80 and the stem starts at 72.
    if (room) text.h -= std::min(22.0f, h * 0.18f);
    writeText(c, font, main, text, ink, points);
    if (room) {
        writeText(c, font, stem, {text.x, text.y + text.h, text.w, std::min(22.0f, h * 0.18f)},
                  {230, 230, 230, 255}, 16);
    }
}

}  // namespace

// Reads the digits straight after the prefix, so bg4-3-1.png gives 3. Other prefixes, or no digit
// there, give 0. There is no upper limit here; roomColour checks the range itself.
int roomOf(std::string_view name) {
    if (!name.starts_with("bg4-")) return 0;
    int room = 0;
    for (char c : name.substr(4)) {
        if (c < '0' || c > '9') break;
        room = room * 10 + (c - '0');
    }
    return room;
}

LabelFont::~LabelFont() {
    std::lock_guard lock(ttfLock());
    for (auto& [points, face] : faces_) {
        // Sizes that failed to open are stored as null and have nothing to close. This has to run
        // before TTF_Quit, which is why the generator's fonts live inside its workers.
        if (face) TTF_CloseFont(face);
    }
}

TTF_Font* LabelFont::at(int points) {
    // The lookup takes no lock, so a LabelFont must stay with one thread; the shared lock covers
    // just the opening.
    auto it = faces_.find(points);
    if (it != faces_.end()) return it->second;
    std::lock_guard lock(ttfLock());
    // The open face goes on reading from bytes_, so that data must stay in place for as long as
    // any face does.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 hands rw over to SDL_ttf, which closes it with the face or when opening fails.
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, points) : nullptr;
    // A failure is remembered too, so the same size is not tried again on each call.
    faces_.emplace(points, face);
    return face;
}

bool savePicture(const Asset& asset, LabelFont& font, const std::string& path, std::string& error) {
    Canvas canvas(asset.width, asset.height);
    // Checked before any drawing, as the canvas writes to its pixels without testing for null.
    if (!canvas.surface()) {
        error = SDL_GetError();
        return false;
    }
    if (asset.view)
        drawView(canvas, asset, font);
    else
        drawPicture(canvas, asset, font);
    if (IMG_SavePNG(canvas.surface(), path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace assetgen::detail
