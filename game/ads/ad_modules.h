// The two ad networks' modules. On desktop and headless every operation only writes a trace
// line; an Android host gives them their real work.
#pragma once

#include "platform/geometry.h"

struct IMobileModule {
    static void registerSpotFullScreen(const char* publisherId, const char* mediaId,
                                       const char* spotId);
    static void show(const char* spotId);
};

struct NendModule {
    static void createNADView(const char* apiKey, const char* spotId, pf::Vec2 position);
    static void resume();
    static void showNADView();
    static void hideNADView();
};

struct NendIconModule {
    static void createNADIconLoader(const char* apiKey, const char* spotId);
    static void createNADIconView(pf::Vec2 position);
    static void load();
    static void resume();
    static void showNADIconView();
    static void hideNADIconView();
};
