// contactsheet: lays out a pack's views and pictures as a few labelled sheets, to look at them
// all at once.
//   contactsheet PACKDIR OUTDIR
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sheet {
    const char* file;
    const char* title;
    bool (*wants)(const std::string& name);
    int thumbW, thumbH, columns;
};

bool isKeyPicture(const std::string& n) {
    return n.find("button") != std::string::npos && n.starts_with("bg4-");
}
int roomOf(const std::string& n) {
    if (!n.starts_with("bg4-")) return 0;
    return std::atoi(n.c_str() + 4);
}
bool rooms1to4(const std::string& n) {
    const int r = roomOf(n);
    return r >= 1 && r <= 4 && !isKeyPicture(n);
}
bool rooms5to8(const std::string& n) {
    const int r = roomOf(n);
    return (r >= 5 && r <= 10) && !isKeyPicture(n);
}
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

bool makeSheet(const Sheet& s, const fs::path& pack, const fs::path& out) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pack)) {
        const std::string n = e.path().filename().string();
        if (e.is_regular_file() && n.ends_with(".png") && s.wants(n)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    const int label = 12, pad = 4, head = 28;
    const int cellW = s.thumbW + pad, cellH = s.thumbH + label + pad;
    const int rows = (static_cast<int>(names.size()) + s.columns - 1) / s.columns;
    const int w = s.columns * cellW + pad, h = head + rows * cellH + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.11);
    cairo_paint(cr);
    cairo_select_font_face(cr, "IPAGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, pad, 20);
    cairo_show_text(cr, s.title);
    cairo_set_font_size(cr, 9);
    for (size_t i = 0; i < names.size(); ++i) {
        const int x = pad + static_cast<int>(i % s.columns) * cellW;
        const int y = head + static_cast<int>(i / s.columns) * cellH;
        cairo_surface_t* pic = cairo_image_surface_create_from_png((pack / names[i]).c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            const double pw = cairo_image_surface_get_width(pic);
            const double ph = cairo_image_surface_get_height(pic);
            const double k = std::min(s.thumbW / pw, s.thumbH / ph);
            cairo_save(cr);
            cairo_rectangle(cr, x, y, s.thumbW, s.thumbH);
            cairo_set_source_rgb(cr, 0.25, 0.25, 0.27);  // shows what is transparent
            cairo_fill(cr);
            cairo_translate(cr, x + (s.thumbW - pw * k) / 2, y + (s.thumbH - ph * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(pic);
        std::string caption = names[i].substr(0, names[i].size() - 4);
        if (caption.starts_with("bg4-")) caption = caption.substr(4);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.8);
        cairo_move_to(cr, x, y + s.thumbH + label - 2);
        cairo_show_text(cr, caption.c_str());
    }
    cairo_destroy(cr);
    const bool ok =
        cairo_surface_write_to_png(sheet, (out / s.file).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    std::printf("contactsheet: %s: %zu pictures\n", (out / s.file).c_str(), names.size());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contactsheet PACKDIR OUTDIR\n");
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "contactsheet: %s is not a directory\n", argv[1]);
        return 1;
    }
    fs::create_directories(argv[2], ec);
    bool ok = true;
    for (const Sheet& s : kSheets) ok = makeSheet(s, argv[1], argv[2]) && ok;
    return ok ? 0 : 1;
}
