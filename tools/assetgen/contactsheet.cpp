// contactsheet: lays out a pack's views and pictures as a few labelled sheets, to look at them
// all at once, and with PAGESDIR (what pageshots took) every page of the passages and stories.
//   contactsheet PACKDIR OUTDIR [PAGESDIR]
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One sheet of the pack: `wants` picks its pictures by file name alone, and the thumbnail size is
// in pixels of the sheet.
struct Sheet {
    const char* file;
    const char* title;
    bool (*wants)(const std::string& name);
    int thumbW, thumbH, columns;
};

// Matches a view drawn with a key pressed, such as "bg4-1-2abutton3.png". Both room sheets leave
// these out, and scenesAndFrames refuses the "bg4-" prefix, so they are on no sheet.
bool isKeyPicture(const std::string& n) {
    return n.find("button") != std::string::npos && n.starts_with("bg4-");
}
int roomOf(const std::string& n) {
    if (!n.starts_with("bg4-")) return 0;
    // atoi stops at the first character that is no digit: "bg4-5f-1a.png" gives 5 and "bg4-10.png"
    // gives 10. Without digits it gives 0, which is outside both room ranges.
    return std::atoi(n.c_str() + 4);
}
bool rooms1to4(const std::string& n) {
    const int r = roomOf(n);
    return r >= 1 && r <= 4 && !isKeyPicture(n);
}
bool rooms5to8(const std::string& n) {
    const int r = roomOf(n);
    // Numbers 9 and 10 belong to this sheet too; a view numbered higher would be on none.
    return (r >= 5 && r <= 10) && !isKeyPicture(n);
}
// scenesAndFrames also asks this, to leave out what is shown here. A new person's prefix added to
// the list therefore moves those pictures from that sheet to this one.
bool itemsAndPeople(const std::string& n) {
    static const char* kPeople[] = {"adom", "kahoru", "laban", "yaroku", "tsuahobu"};
    if (n.starts_with("item")) return true;
    return std::any_of(std::begin(kPeople), std::end(kPeople),
                       [&](const char* p) { return n.starts_with(p); });
}
bool scenesAndFrames(const std::string& n) {
    if (n.starts_with("bg4-") || itemsAndPeople(n)) return false;
    if (n.starts_with("riddle") && n.find("count") != std::string::npos) {
        // One counter of each lock is enough to see their look.
        return n.ends_with("count2.png");
    }
    return true;
}

constexpr Sheet kSheets[] = {
    {"contact-rooms-1-4.png", "Rooms 1-4", rooms1to4, 128, 72, 14},
    {"contact-rooms-5-8.png", "Rooms 5-8 and story views", rooms5to8, 128, 72, 14},
    {"contact-items-people.png", "Items and people", itemsAndPeople, 96, 110, 14},
    {"contact-scenes-frames.png", "Story pictures, frames, buttons, puzzle pieces", scenesAndFrames,
     160, 90, 10},
};

// Pages of passages or stories numbered from .. to, as pageshots names them
// ("passage-445-07.png", "story-4-12.png").
struct PageSheet {
    const char* file;
    const char* title;
    // The file name's first part without its dash; makePageSheet adds the dash.
    const char* kind;
    // Both ends are included.
    int from, to;
};
// The ranges of one kind must not overlap, or a page is drawn twice. A page whose number is in no
// range is not shown.
constexpr PageSheet kPageSheets[] = {
    {"contact-passages-401-436.png", "Passages 401-436", "passage", 401, 436},
    {"contact-passages-437-445.png", "Passages 437-445", "passage", 437, 445},
    {"contact-passages-446-460.png", "Passages 446-460", "passage", 446, 460},
    {"contact-stories-1-2.png", "Stories 1-2: the prologue, the normal ending", "story", 1, 2},
    {"contact-stories-3-4.png", "Stories 3-4: the true ending, the after-story", "story", 3, 4},
    {"contact-stories-5-6.png", "Stories 5-6: the after-story", "story", 5, 6},
};

// Looks only at the directory itself, not below it. Each name returned ends in ".png", which the
// caption functions rely on when they cut four characters.
std::vector<std::string> picturesIn(const fs::path& dir,
                                    const std::function<bool(const std::string&)>& wants) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (e.is_regular_file() && n.ends_with(".png") && wants(n)) names.push_back(n);
    }
    // Page numbers have two digits and passage numbers three: the names sort in reading order.
    std::sort(names.begin(), names.end());
    return names;
}

// A sheet's dark ground and its title at the top.
cairo_t* startSheet(cairo_surface_t* sheet, const char* title, int pad) {
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.11);
    cairo_paint(cr);
    cairo_select_font_face(cr, "IPAGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, pad, 20);
    cairo_show_text(cr, title);
    return cr;
}

// A picture scaled into the cell (x, y, w, h), keeping its shape, on grey that shows what is
// transparent; false when the file cannot be read.
bool pasteFitted(cairo_t* cr, const fs::path& file, int x, int y, int w, int h) {
    // cairo returns a surface object even when reading fails, so the status has to be asked, and
    // destroying it below is right in both cases.
    cairo_surface_t* pic = cairo_image_surface_create_from_png(file.c_str());
    const bool ok = cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS;
    // The translation and scale below must not reach the labels or the next cell, so the state is
    // put back at the end.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.27);
    // The ground is filled before `ok` is looked at, so an unreadable file leaves a visible grey
    // cell.
    cairo_fill(cr);
    if (ok) {
        const double pw = cairo_image_surface_get_width(pic);
        const double ph = cairo_image_surface_get_height(pic);
        // The smaller ratio makes both sides fit: a 340 × 440 picture in a 96 × 110 cell gets
        // min(0.28, 0.25) = 0.25, so it is 85 × 110 with 5.5 pixels free on the left and right.
        const double k = std::min(w / pw, h / ph);
        // Moved before scaling, so the offset counts in sheet pixels; the other way round it would
        // shrink by `k` too.
        cairo_translate(cr, x + (w - pw * k) / 2, y + (h - ph * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, pic, 0, 0);
        // The filter belongs to the source pattern, so it can be set only after the picture has
        // become the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(pic);
    return ok;
}

// Draws the named files of `dir` in a grid, row by row, and writes the sheet to `path`. `columns`
// must be above zero, since it divides. The result tells only whether the sheet was written.
bool layOut(const fs::path& dir, const std::vector<std::string>& names, const fs::path& path,
            const char* title, int thumbW, int thumbH, int columns,
            const std::function<std::string(const std::string&)>& captionOf) {
    const int label = 12, pad = 4, head = 28;
    const int cellW = thumbW + pad, cellH = thumbH + label + pad;
    // Rounds up: 29 names in 14 columns give (29 + 13) / 14 = 3 rows. With no names there are 0
    // rows, and the sheet is just its title.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    const int w = columns * cellW + pad, h = head + rows * cellH + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = startSheet(sheet, title, pad);
    // Set once after the title; pasteFitted restores the state, so the size holds for all labels.
    cairo_set_font_size(cr, 9);
    for (size_t i = 0; i < names.size(); ++i) {
        const int x = pad + static_cast<int>(i % columns) * cellW;
        const int y = head + static_cast<int>(i / columns) * cellH;
        // The result is not used here: an unreadable picture shows as a grey cell and the sheet
        // still counts as made.
        pasteFitted(cr, dir / names[i], x, y, thumbW, thumbH);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.8);
        // Text is placed by its baseline, here 2 pixels above the bottom of the 12 pixel label
        // strip.
        cairo_move_to(cr, x, y + thumbH + label - 2);
        cairo_show_text(cr, captionOf(names[i]).c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    std::printf("contactsheet: %s: %zu pictures\n", path.c_str(), names.size());
    return ok;
}

bool makePageSheet(const PageSheet& s, const fs::path& pages, const fs::path& out) {
    const std::string prefix = std::string(s.kind) + "-";
    const auto names = picturesIn(pages, [&](const std::string& n) {
        if (!n.starts_with(prefix)) return false;
        // Reads the number right after the prefix: "passage-445-07.png" gives 445, and atoi stops
        // at the next dash.
        const int number = std::atoi(n.c_str() + prefix.size());
        return number >= s.from && number <= s.to;
    });
    // "445-07" under each page.
    return layOut(pages, names, out / s.file, s.title, 284, 160, 6, [&](const std::string& n) {
        // For "passage-445-07.png" that is 18 - 8 - 4 = 6 characters.
        return n.substr(prefix.size(), n.size() - prefix.size() - 4);
    });
}

bool makeSheet(const Sheet& s, const fs::path& pack, const fs::path& out) {
    const auto names = picturesIn(pack, s.wants);
    return layOut(pack, names, out / s.file, s.title, s.thumbW, s.thumbH, s.columns,
                  [](const std::string& n) {
                      std::string caption = n.substr(0, n.size() - 4);
                      return caption.starts_with("bg4-") ? caption.substr(4) : caption;
                  });
}

// Each clue beside the puzzle view it solves: a row a puzzle, its clues, an arrow, its views.
struct ClueRow {
    const char* title;
    std::vector<const char*> clues, views;
};
// The names are fixed here, so a row must change along with the pack: a file that cannot be read
// makes the whole program return 1.
const ClueRow kClueRows[] = {
    {"clock: VI, IX, III", {"bg4-3-3a-1a.png"}, {"bg4-3-3a-2a-1a.png"}},
    {"organ: 1 3 5 3 5 6 6", {"item4_7b.png"}, {"bg4-1-2a-1a-2a.png"}},
    {"bricks: 1 4 2 5", {"item4_5b.png", "bg4-1-1a.png"}, {"bg4-5a-1b.png"}},
    {"three wheels: 2 2 1", {"bg4-2-3a-1a.png"}, {"bg4-2-2a-2a-1.png"}},
    {"five dials: 5 1 3 4 9", {"bg4-6.png"}, {"bg4-6-2a.png"}},
    {"four rows: 1 3 0 2", {"item4_15b.png"}, {"bg4-2-4a-3a-1.png"}},
    {"six dials: 8 19 4 17 12 6", {"item4_22l.png", "item4_23.png"}, {"bg4-5f-1a-2a.png"}},
    {"apples: red Α, blue Ω", {"bg4-1-3a-1a.png"}, {"bg4-1-4a-1b-1a.png", "bg4-8-1a-1b.png"}},
    {"sockets",
     {"item4_1.png", "item4_8.png", "item4_13.png", "item4_6.png", "item4_16.png"},
     {"bg4-1-3a-7e.png"}},
    {"chalice: water, blood", {"bg4-5f-1a-1a.png", "bg4-6-2f-2.png"}, {"bg4-1-3a-7i.png"}},
};

// Works in two passes: the first measures every row to find the sheet's width, the second draws.
// Both take their widths from widthOf, so that the pictures end where the measuring said.
bool makeClueSheet(const fs::path& pack, const fs::path& out) {
    const int rowH = 150, label = 190, pad = 8, head = 28, arrow = 40;
    auto widthOf = [&](const char* name) {
        return std::string_view(name).starts_with("bg4-") ||
                       std::string_view(name) == "item4_22l.png"
                   ? rowH * 854 / 480
                   : rowH;
    };
    int w = 0;
    for (const ClueRow& r : kClueRows) {
        int rw = label + arrow;
        for (const char* n : r.clues) rw += widthOf(n) + pad;
        for (const char* n : r.views) rw += widthOf(n) + pad;
        // The widest row sets the width. For the sockets it is 190 + 40, five items of 158 and one
        // view of 274, together 1294.
        w = std::max(w, rw);
    }
    const int rows = static_cast<int>(std::size(kClueRows));
    const int h = head + rows * (rowH + pad) + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w + pad, h);
    cairo_t* cr = startSheet(sheet, "Each puzzle's clues, then the view they solve", pad);
    bool ok = true;
    auto put = [&](const char* name, int x, int y) {
        const int tw = widthOf(name);
        // The paste stands before `&& ok`, so the remaining pictures are still drawn after one has
        // failed.
        ok = pasteFitted(cr, pack / name, x, y, tw, rowH) && ok;
        // Returns how far to move on, the gap included.
        return tw + pad;
    };
    for (int i = 0; i < rows; ++i) {
        const ClueRow& r = kClueRows[i];
        const int y = head + i * (rowH + pad);
        cairo_set_source_rgb(cr, 0.9, 0.88, 0.8);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, pad, y + rowH / 2 + 5);
        cairo_show_text(cr, r.title);
        // Clues start at the same place in every row, but the arrow and the views follow the last
        // clue, so they do not line up from row to row.
        int x = label;
        for (const char* n : r.clues) x += put(n, x, y);
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.3);
        cairo_set_font_size(cr, 28);
        cairo_move_to(cr, x + 4, y + rowH / 2 + 10);
        cairo_show_text(cr, "→");
        x += arrow;
        for (const char* n : r.views) x += put(n, x, y);
    }
    cairo_destroy(cr);
    ok = cairo_surface_write_to_png(sheet, (out / "contact-clues.png").c_str()) ==
             CAIRO_STATUS_SUCCESS &&
         ok;
    cairo_surface_destroy(sheet);
    std::printf("contactsheet: %s: %d puzzles\n", (out / "contact-clues.png").c_str(), rows);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: contactsheet PACKDIR OUTDIR [PAGESDIR]\n");
        // 2 stands for a wrong call, 1 for a run that failed.
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "contactsheet: %s is not a directory\n", argv[1]);
        return 1;
    }
    // The error is not looked at here: if the directory cannot be made, writing the sheets fails
    // and the result is 1.
    fs::create_directories(argv[2], ec);
    bool ok = true;
    // The sheet is made before `ok` is asked, so one failure does not keep the others from being
    // written.
    for (const Sheet& s : kSheets) ok = makeSheet(s, argv[1], argv[2]) && ok;
    if (argc == 4) {
        for (const PageSheet& s : kPageSheets) ok = makePageSheet(s, argv[3], argv[2]) && ok;
    }
    ok = makeClueSheet(argv[1], argv[2]) && ok;
    return ok ? 0 : 1;
}
