#include "platform/assets.h"

#include <filesystem>

#include "platform/log.h"
#include "platform/picture_check.h"

namespace pf {

Assets& Assets::get() {
    static Assets assets;
    return assets;
}

std::string Assets::fullPath(std::string_view name) const {
    namespace fs = std::filesystem;
    if (name.empty()) return {};
    fs::path rel{std::string(name)};
    // Asset names come from tables and downloads; never let one climb out of the pack.
    if (rel.is_absolute()) return {};
    for (const auto& part : rel) {
        if (part == "..") return {};
    }
    std::error_code ec;
    for (const auto& dir : dirs_) {
        fs::path p = fs::path(dir) / rel;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

void Assets::reportFailure(std::string_view name, std::string_view why) {
    pf::log("asset %.*s: %.*s", int(name.size()), name.data(), int(why.size()), why.data());
    if (strict_) failures_.emplace_back(std::string(name) + ": " + std::string(why));
}

}  // namespace pf

namespace pf {

const std::vector<std::string>& Assets::failures() const {
    PictureChecks::get().collect(false);
    return failures_;
}

const std::vector<std::string>& Assets::allFailures() const {
    PictureChecks::get().collect(true);
    return failures_;
}

}  // namespace pf
