// The settings file: "key = value" lines, '#' comments. Every key has a default; a bad value
// stops the start with a message naming the file, line and key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/texture.h"

struct Settings {
    // The maker's server, http://host[:port]; empty, the default, for none: then the game
    // makes no request at all.
    std::string server;
    std::string imobilePublisher = "3135";
    std::string imobileMedia = "141016";
    std::string imobileSpotTitle = "341016";
    std::string imobileSpotMenu = "341017";
    std::string nendBannerKey = "0000000000000000000000000000000000000000";
    std::string nendBannerSpot = "000000";
    std::string nendIconKey = "0000000000000000000000000000000000000001";
    std::string nendIconSpot = "000001";
    int apiLevel = 0;  // what a host without Android reports
    // MiB that pictures read from the pack may hold in memory at once (decoded and on the GPU);
    // the default leaves a phone's memory to the rest.
    int textureBudgetMiB = int(pf::TextureCache::kDefaultBudget >> 20);

    // Reads a settings file over the defaults. False with "FILE:LINE: key: why" in *error, or
    // "FILE: why" when it is not a readable regular file of at most kMaxFileBytes.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr std::size_t kMaxHostChars = 253;
    bool load(const std::string& path, std::string* error);
    // The same for a file's text, named `path` in the messages.
    bool parse(std::string_view contents, const std::string& path, std::string* error);
    // The settings in force; set once at start.
    static Settings& current();
};

// A key or ID shortened for the log: keys are never written in full.
std::string maskedSecret(const std::string& secret);
