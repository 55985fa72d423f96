// The settings file: "key = value" lines, '#' comments. Every key has a default; a bad value
// stops the start with a message naming the file, line and key.
#pragma once

#include <string>

struct Settings {
    std::string server = "http://127.0.0.1:8080";  // the maker's server, http://host[:port]
    std::string imobilePublisher = "3135";
    std::string imobileMedia = "141016";
    std::string imobileSpotTitle = "341016";
    std::string imobileSpotMenu = "341017";
    std::string nendBannerKey = "0000000000000000000000000000000000000000";
    std::string nendBannerSpot = "000000";
    std::string nendIconKey = "0000000000000000000000000000000000000001";
    std::string nendIconSpot = "000001";
    int apiLevel = 0;  // what a host without Android reports

    // Reads a settings file over the defaults. False with "FILE:LINE: key: why" in *error.
    bool load(const std::string& path, std::string* error);
    // The settings in force; set once at start.
    static Settings& current();
};

// A key or ID shortened for the log: keys are never written in full.
std::string maskedSecret(const std::string& secret);
