/*
 * Turns asset names into file locations and checks that the assets are there. Assets::fullPath
 * screens a name and asks the current AssetSource, which looks through a list of directories or
 * tries to open an SDL stream; readStream loads the bytes at a location up to a limit.
 * packFolderProblem compares a folder with its list. Reported failures are logged and, in strict
 * mode, also kept.
 */
#include "platform/assets.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/picture_check.h"

namespace pf {

bool isSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::filesystem::path rel{std::string(name)};
    if (rel.is_absolute()) return false;
    // Compares whole parts: "a/../b" is refused, while "a..b.png" passes.
    for (const auto& part : rel) {
        if (part == "..") return false;
    }
    return true;
}

std::string DirectoryAssets::location(const std::string& name) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The first directory that has the file wins, so earlier ones override later ones.
    for (const auto& dir : dirs_) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool DirectoryAssets::usable(std::string* why) const {
    std::error_code ec;
    for (const auto& dir : dirs_) {
        if (std::filesystem::is_directory(dir, ec)) return true;
    }
    *why =
        dirs_.empty() ? "no assets directory" : "assets directory " + dirs_.front() + " not found";
    return false;
}

std::string StreamAssets::location(const std::string& name) const {
    std::string at = prefix_ + name;
    // Opening is the test, because an SDL stream need not be a file that std::filesystem can see,
    // as with assets inside an Android package.
    SDL_RWops* rw = SDL_RWFromFile(at.c_str(), "rb");
    if (!rw) return {};
    SDL_RWclose(rw);
    return at;
}

// The message relies on SDL_GetError still holding the error of the failed open in location.
bool StreamAssets::usable(std::string* why) const {
    if (!location(probe_).empty()) return true;
    *why = "the assets have no " + probe_ + " (" + SDL_GetError() + ")";
    return false;
}

Assets& Assets::get() {
    static Assets assets;
    return assets;
}

void Assets::setSearchPaths(std::vector<std::string> dirs) {
    // Paths remembered from the old source would be wrong for the new one.
    found_.clear();
    dirs_ = dirs;
    source_ = std::make_unique<DirectoryAssets>(std::move(dirs));
}

void Assets::setSource(std::unique_ptr<AssetSource> source) {
    found_.clear();
    dirs_.clear();
    source_ = std::move(source);
}

std::string Assets::fullPath(std::string_view name) const {
    // Asset names come from tables and downloads; never let one climb out of the pack.
    if (!source_ || !isSafeAssetName(name)) return {};
    if (fixed_) {
        if (const auto it = found_.find(name); it != found_.end()) return it->second;
    }
    std::string at = source_->location(std::string(name));
    // Only hits are remembered, so a name not found is looked up again on the next call.
    if (fixed_ && !at.empty()) found_.emplace(std::string(name), at);
    return at;
}

// An empty result means no problem. Without a list, one regular file whose name does not start
// with a dot is enough; with one, every listed file must exist.
std::string packFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(dir);
    if (!fs::is_directory(root, ec)) return "the asset folder " + dir + " is missing";
    std::ifstream list(root / kPackList);
    if (!list) {
        // Files of the generator's own (".assetgen-…") do not make a pack.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().filename().string().starts_with(".")) {
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(ec)) return {};
        }
        return "the asset folder " + dir + " is empty";
    }
    int listed = 0, missing = 0;
    std::string first;
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string kind, name;
        // A line counts if it has two words, kind and name, and kind does not start with '#'.
        // Further words are ignored, so a listed name cannot hold spaces.
        if (!(words >> kind >> name) || kind.starts_with("#")) continue;
        ++listed;
        if (fs::is_regular_file(root / name, ec)) continue;
        if (missing++ == 0) first = name;
    }
    if (listed == 0)
        return "the asset folder " + dir + " is empty (its " + kPackList + " lists nothing)";
    if (missing == 0) return {};
    return "the asset folder " + dir + " is incomplete (" + std::to_string(missing) + " of the " +
           std::to_string(listed) + " files its " + kPackList + " lists are missing, " + first +
           " first)";
}

void Assets::reportFailure(std::string_view name, std::string_view why) {
    pf::log("asset %.*s: %.*s", int(name.size()), name.data(), int(why.size()), why.data());
    if (strict_) failures_.emplace_back(std::string(name) + ": " + std::string(why));
}

// Returns the list itself, not a copy, so a later reportFailure can change it under the caller.
const std::vector<std::string>& Assets::failures() const {
    PictureChecks::get().collect(false);
    return failures_;
}

const std::vector<std::string>& Assets::allFailures() const {
    PictureChecks::get().collect(true);
    return failures_;
}

bool readStream(const std::string& location, std::size_t maxBytes,
                std::vector<unsigned char>* bytes, std::string* why) {
    SDL_RWops* rw = SDL_RWFromFile(location.c_str(), "rb");
    if (!rw) {
        *why = "cannot be read";
        return false;
    }
    bytes->clear();
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && std::uint64_t(size) > maxBytes) {
        SDL_RWclose(rw);
        *why = "file larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return false;
    }
    if (size > 0) bytes->reserve(std::size_t(size));
    unsigned char buf[64 * 1024];
    bool ok = true;
    while (std::size_t n = SDL_RWread(rw, buf, 1, sizeof buf)) {
        // Holds the limit for streams whose size is unknown too. It is checked before the insert,
        // so *bytes never exceeds maxBytes, and a file of exactly that size passes. On failure
        // *bytes keeps what was read so far.
        if (bytes->size() + n > maxBytes) {
            *why = "file larger than " + std::to_string(maxBytes >> 20) + " MiB";
            ok = false;
            break;
        }
        bytes->insert(bytes->end(), buf, buf + n);
    }
    SDL_RWclose(rw);
    return ok;
}

}  // namespace pf
