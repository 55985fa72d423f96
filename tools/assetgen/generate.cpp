// The incremental run: decide what needs making, make it on every core, write what changed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/assetgen/illustrate.h"
#include "tools/assetgen/make.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Brings an output folder in line with a list of assets, remaking what changed. generate hashes
// each asset's recipe with a seed for the program, label font and style, and keeps files whose key
// matches the last run's index. The rest go to workers that draw job numbers from an atomic
// counter, make each file in a temporary folder and install it, with one mutex over the report and
// the new index. Once they have joined, files no longer listed are removed and the index is
// replaced. A failed asset is missing from the index, so the next run tries it again.
constexpr const char* kIndexName = ".assetgen-index";
constexpr const char* kTempDir = ".assetgen-tmp";
constexpr const char* kDefaultLabelFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    // When the file cannot be opened, out keeps what it held.
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = std::move(s).str();
    return true;
}

// Everything a file is made from, so that equal recipes make equal files.
std::string recipeOf(const Asset& a) {
    std::ostringstream r;
    // An asset field that affects the output has to be added here, or a change to it would leave
    // the old file in place.
    r << static_cast<int>(a.kind) << '|' << a.name << '|' << a.width << 'x' << a.height << '|'
      << a.caption << '|' << a.view << '|' << a.subtitle << '|' << a.pressedTag;
    char buf[64];
    for (const Mark& m : a.marks) {
        r << '|' << m.tag << (m.picture ? 'p' : 'h') << m.caption;
        for (const auto& c : m.corners) {
            // Two decimals fix how positions are written, so a shift too small to show in them
            // does not cause a remake.
            std::snprintf(buf, sizeof buf, ",%.2f,%.2f", c[0], c[1]);
            r << buf;
        }
        for (float b : m.box) {
            std::snprintf(buf, sizeof buf, ",%.2f", b);
            r << buf;
        }
    }
    return std::move(r).str();
}

// The generator itself is part of every recipe: a new build may draw differently.
std::uint64_t selfIdentity() {
    std::string exe;
    // On Linux this path is the running program itself. Where it cannot be read the identity is a
    // constant 0, and a new build alone then remakes nothing.
    if (!readFile("/proc/self/exe", exe)) return 0;
    return fnv1a(exe);
}

std::uint64_t fileIdentity(const std::string& path) {
    std::error_code ec;
    // Path, size and time stand in for the contents, so a font that is merely touched counts as
    // changed. With the error code a missing file yields marker values instead of an exception.
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    return fnv1a(path + '|' + std::to_string(size) + '|' + std::to_string(time));
}

std::string hex(std::uint64_t v) {
    // Sixteen digits and the terminator. Leading zeros are kept, so 255 ends in 00ff and every key
    // has the same length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

std::map<std::string, std::string> readIndex(const fs::path& p) {
    std::map<std::string, std::string> index;
    std::string text;
    if (!readFile(p, text)) return index;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Each line is a key, a space and a name. Splitting at the first space lets names contain
        // spaces themselves. A missing index gives an empty map, and everything is then made
        // again.
        const size_t sp = line.find(' ');
        if (line.empty() || line[0] == '#' || sp == std::string::npos) continue;
        index[line.substr(sp + 1)] = line.substr(0, sp);
    }
    return index;
}

// Fontconfig keeps parts of its configuration unreachable until it is finished: finish it at
// exit once this file has used it.
void useFontconfig() {
    struct Finisher {
        Finisher() { FcInit(); }
        ~Finisher() { FcFini(); }
    };
    static Finisher finisher;
}

// The installed file whose name is `base`, through fontconfig.
std::string fontFileNamed(const std::string& base) {
    useFontconfig();
    std::string found;
    // An empty pattern matches every installed font, and the object set asks for nothing but their
    // file paths.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont && found.empty(); ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
                fs::path(reinterpret_cast<const char*>(file)).filename() == base) {
                // The path belongs to the font set, so it is copied before the set is destroyed.
                found = reinterpret_cast<const char*>(file);
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Replaces `target` with `fresh` only when the bytes differ. True when it wrote.
bool install(const fs::path& fresh, const fs::path& target, bool& wrote, std::string& error) {
    std::string now, before;
    if (!readFile(fresh, now)) {
        error = "made nothing at " + fresh.string();
        return false;
    }
    std::error_code ec;
    if (readFile(target, before) && before == now) {
        // An equal target is left untouched and keeps its modification time, so whatever depends
        // on it does not see a change.
        fs::remove(fresh, ec);
        wrote = false;
        return true;
    }
    fs::create_directories(target.parent_path(), ec);
    // The rename swaps the whole file in at once and needs both paths on one filesystem, which is
    // why the temporary folder lies inside the output folder. It also reports a parent folder that
    // could not be made.
    fs::rename(fresh, target, ec);
    if (ec) {
        error = "cannot write " + target.string() + ": " + ec.message();
        return false;
    }
    wrote = true;
    return true;
}

bool makeFont(const Asset& a, const fs::path& temp, std::string& error) {
    std::string source = a.caption;
    std::error_code ec;
    // For a font asset the caption is a path. If nothing is there, a file of the same name is
    // looked up among the installed fonts.
    if (!fs::exists(source, ec)) source = fontFileNamed(fs::path(a.caption).filename().string());
    std::string bytes;
    if (source.empty() || !readFile(source, bytes)) {
        error = "font " + a.caption + " is not installed";
        return false;
    }
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << bytes;
    return static_cast<bool>(f);
}

}  // namespace

std::string findFont(const char* family, const std::string& fallback) {
    useFontconfig();
    std::string found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern) {
        // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* name = nullptr;
            // Fontconfig always answers with something; only the family asked for will do.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
                found = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // The fallback is returned without checking that it exists; generate finds out when it reads
    // the font.
    return found.empty() ? fallback : found;
}

Report generate(const std::vector<Asset>& assets, const Options& opts) {
    const auto start = std::chrono::steady_clock::now();
    Report report;
    report.total = static_cast<int>(assets.size());
    const fs::path out(opts.outDir);
    const fs::path temp = out / kTempDir;
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        report.errors.push_back("cannot make " + out.string() + ": " + ec.message());
        return report;
    }
    const std::string labelFont =
        opts.labelFont.empty() ? findFont("IPAGothic", kDefaultLabelFont) : opts.labelFont;
    const bool illustrated = opts.style == "illustrated";
    if (!illustrated && opts.style != "map") {
        report.errors.push_back("unknown style " + opts.style + " (map or illustrated)");
        return report;
    }
    // The seed goes into every key, so a new build, another label font or another style remakes
    // all the files.
    const std::uint64_t seed =
        fnv1a(hex(selfIdentity()) + hex(fileIdentity(labelFont)) + opts.style);
    std::string labelFontBytes;

    const std::map<std::string, std::string> before = readIndex(out / kIndexName);
    std::map<std::string, std::string> after;
    std::vector<const Asset*> todo;
    for (const Asset& a : assets) {
        const std::string key = hex(fnv1a(recipeOf(a), seed));
        auto it = before.find(a.name);
        // A matching key is not enough: a file deleted since the last run is made again. Its
        // contents are not compared.
        if (it != before.end() && it->second == key && fs::exists(out / a.name, ec)) {
            after[a.name] = key;
            ++report.unchanged;
        } else {
            todo.push_back(&a);
        }
    }
    // The slow ones first, so no core is left with a long job at the end.
    std::stable_sort(todo.begin(), todo.end(), [](const Asset* x, const Asset* y) {
        auto cost = [](const Asset* a) {
            return a->kind == Kind::Music ? 3 : a->kind == Kind::Sound ? 2 : a->view ? 1 : 0;
        };
        return cost(x) > cost(y);
    });

    if (!todo.empty() && !readFile(labelFont, labelFontBytes)) {
        report.errors.push_back("cannot read the label font " + labelFont);
        return report;
    }
    // create_directories also returns false when the folder already exists, so it is the error
    // code that tells a failure.
    if (!todo.empty() && !fs::create_directories(temp, ec) && ec) {
        report.errors.push_back("cannot make " + temp.string() + ": " + ec.message());
        return report;
    }
    if (!todo.empty()) {
        IMG_Init(IMG_INIT_PNG);
        // Started once before the workers and shut down after they join, since their fonts need
        // SDL_ttf throughout.
        TTF_Init();
        std::mutex lock;
        std::atomic<size_t> next{0};
        auto work = [&] {
            // One font per worker, because its cache of sizes is not locked.
            detail::LabelFont font(labelFontBytes);
            // Each fetch of the counter yields a different index, so no job is done twice, and a
            // worker stops at the first index past the end.
            for (size_t i = next++; i < todo.size(); i = next++) {
                const Asset& a = *todo[i];
                std::string name = a.name;
                // The temporary folder is flat, so a/b.png is made there as a_b.png. The real path
                // is restored on install.
                std::replace(name.begin(), name.end(), '/', '_');
                const fs::path made = temp / name;
                std::string error;
                bool ok = false;
                switch (a.kind) {
                    case Kind::Picture:
                        ok = illustrated ? illustrated::savePicture(a, made.string(), error)
                                         : detail::savePicture(a, font, made.string(), error);
                        break;
                    case Kind::Sound:
                    case Kind::Music:
                        ok = illustrated
                                 ? illustrated::saveSound(a, opts.lame, made.string(), error)
                                 : detail::saveSound(a, opts.lame, made.string(), error);
                        break;
                    case Kind::Font:
                        ok = makeFont(a, made, error);
                        break;
                }
                bool wrote = false;
                if (ok) ok = install(made, out / a.name, wrote, error);
                // Taken after the slow work, so workers wait for each other just for the
                // bookkeeping.
                std::lock_guard guard(lock);
                if (!ok) {
                    report.errors.push_back(a.name + " (" + a.origin + "): " + error);
                    continue;
                }
                after[a.name] = hex(fnv1a(recipeOf(a), seed));
                // A file that was remade with the same bytes counts as unchanged.
                ++(wrote ? report.written : report.unchanged);
            }
        };
        // Zero threads means one per core. hardware_concurrency may itself answer 0, hence the
        // minimum of 1.
        unsigned n =
            opts.threads ? opts.threads : std::max(1u, std::thread::hardware_concurrency());
        n = std::min<unsigned>(n, static_cast<unsigned>(todo.size()));
        std::vector<std::thread> workers;
        // Counting starts at 1 because the calling thread works too: for n 8, seven threads are
        // started.
        for (unsigned i = 1; i < n; ++i) workers.emplace_back(work);
        work();
        for (std::thread& t : workers) t.join();
        TTF_Quit();
        IMG_Quit();
    }

    // What the last run made and this pack no longer holds.
    std::set<std::string> names;
    for (const Asset& a : assets) names.insert(a.name);
    for (const auto& [name, key] : before) {
        if (names.count(name)) continue;
        // Names come from the old index, so files that this program did not record there are left
        // alone.
        if (fs::remove(out / name, ec)) ++report.removed;
    }
    if (!todo.empty()) fs::remove_all(temp, ec);

    // An unchanged index is not rewritten, which keeps its modification time.
    if (after != before) {
        std::string text = "# Recipes of the files this pack's generator made; delete to remake.\n";
        for (const auto& [name, key] : after) text += key + ' ' + name + '\n';
        // Writing beside the index and renaming afterwards keeps an interrupted run from leaving
        // half an index. The inner block closes the stream before the rename.
        const fs::path tmp = out / (std::string(kIndexName) + ".new");
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << text;
        }
        fs::rename(tmp, out / kIndexName, ec);
        if (ec) report.errors.push_back("cannot write the index: " + ec.message());
    }
    // The stamp is written after a run without errors, even if nothing had to be made.
    if (report.errors.empty() && !opts.stampFile.empty()) {
        std::ofstream(opts.stampFile, std::ios::trunc) << report.total << " assets\n";
    }
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace assetgen
