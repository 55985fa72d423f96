// assetgen: makes the default asset pack.
//   assetgen --manifest FILE --out DIR [--stamp FILE] [--font FILE] [--lame PROGRAM]
//            [--threads N] [--no-tables] [--content DIR] [--style map|illustrated]
//            [--list FILE]
// --list writes what a pack must hold, a line a file: "picture NAME WxH", "sound NAME",
// "music NAME", "font NAME", so another art pack can be made to match. The pack holds the same
// list as pack-manifest.txt, written before any file is drawn, so a pack whose drawing stopped
// part way is seen to lack files (the game refuses to start on it).
// The views and the rules it draws are the game's content tables: the built-in copy, or the
// files of --content DIR, so a pack for edited tables matches what the game plays.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/content.h"
#include "game/registry/tables.h"
#include "platform/assets.h"
#include "tools/assetgen/assetgen.h"

namespace {

bool readText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = std::move(s).str();
    return true;
}

// What a pack must hold, sorted by name; the text is only rewritten when it changes.
bool writeList(const std::vector<assetgen::Asset>& pack, const std::string& path) {
    std::vector<std::string> lines;
    for (const assetgen::Asset& a : pack) {
        switch (a.kind) {
            case assetgen::Kind::Picture:
                lines.push_back("picture " + a.name + " " + std::to_string(a.width) + "x" +
                                std::to_string(a.height));
                break;
            case assetgen::Kind::Sound:
                lines.push_back("sound " + a.name);
                break;
            case assetgen::Kind::Music:
                lines.push_back("music " + a.name);
                break;
            case assetgen::Kind::Font:
                lines.push_back("font " + a.name);
                break;
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string text =
        "# Every file an art pack for Tollmere must hold; pictures at these sizes in pixels.\n";
    for (const std::string& l : lines) text += l + "\n";
    std::string old;
    if (readText(path, old) && old == text) return true;
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen --manifest FILE --out DIR [--stamp FILE] [--font FILE]\n"
                 "                [--lame PROGRAM] [--threads N] [--no-tables] [--content DIR]\n"
                 "                [--style map|illustrated] [--list FILE]\n");
    return 2;
}

int run(int argc, char** argv) {
    assetgen::Options opts;
    std::string manifestPath;
    bool tables = true;
    std::string threads;
    std::string contentDir;
    std::string listPath;
    const std::pair<const char*, std::string*> valued[] = {
        {"--manifest", &manifestPath}, {"--out", &opts.outDir},  {"--stamp", &opts.stampFile},
        {"--font", &opts.labelFont},   {"--lame", &opts.lame},   {"--threads", &threads},
        {"--content", &contentDir},    {"--style", &opts.style}, {"--list", &listPath}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--no-tables") {
            tables = false;
            continue;
        }
        bool known = false;
        for (const auto& [flag, into] : valued) {
            if (arg != flag) continue;
            if (i + 1 >= argc) return usage();
            *into = argv[++i];
            known = true;
        }
        if (!known) return usage();
    }
    if (!threads.empty())
        opts.threads = static_cast<unsigned>(std::strtoul(threads.c_str(), nullptr, 10));
    if (manifestPath.empty() || opts.outDir.empty()) return usage();

    std::string manifestText;
    if (!readText(manifestPath, manifestText)) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", manifestPath.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    auto manifest = assetgen::parseManifest(manifestText, errors);
    // A mangled manifest gives an error a line; the first few say enough.
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < errors.size() && i < kShown; ++i) {
        std::fprintf(stderr, "assetgen: %s\n", errors[i].c_str());
    }
    if (errors.size() > kShown) {
        std::fprintf(stderr, "assetgen: ... and %zu more\n", errors.size() - kShown);
    }
    if (!errors.empty()) return 1;

    if (tables) {
        // A pack drawn from tables with faults would show what the game refuses to start on.
        content::setDirectory(contentDir);
        const std::vector<content::Fault> faults = content::checkAll();
        for (const content::Fault& f : faults) {
            std::fprintf(stderr, "assetgen: %s\n", f.text().c_str());
        }
        if (!faults.empty()) return 1;
    }

    const auto pack = assetgen::assemblePack(
        std::move(manifest), tables ? assetgen::touchRuleCaptions() : assetgen::Captions{}, tables);
    std::error_code ec;
    std::filesystem::create_directories(opts.outDir, ec);
    for (const std::string& path : {listPath, opts.outDir + "/" + pf::kPackList}) {
        if (!path.empty() && !writeList(pack, path)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const assetgen::Report r = assetgen::generate(pack, opts);
    for (const std::string& e : r.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    std::printf("assetgen: %d files in %s: %d written, %d unchanged, %d removed, %.2f s\n", r.total,
                opts.outDir.c_str(), r.written, r.unchanged, r.removed, r.seconds);
    return r.errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return run(argc, argv);
}
