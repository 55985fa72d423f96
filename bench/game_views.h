// The benchmarks' game: the exploration scene on the generated picture pack, moved to a view
// through its own layout and arrow operations, and the same frame written out as plain SDL
// copies of the same pictures.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "game/state/init_user_service.h"
#include "game/state/keys.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/layer.h"
#include "platform/sprite.h"
#include "platform/store.h"

#ifndef TOLLMERE_BENCH_ASSETS
#define TOLLMERE_BENCH_ASSETS "assets"
#endif

namespace benchgame {

inline constexpr float kFrame = 1.0f / 60;

// The engine with silent audio, a store of a game under way in a temporary file, the pack.
inline bool startEngine() {
    pf::EngineOptions options;
    options.silentAudio = true;
    if (!pf::engineInit(options)) return false;
    pf::Assets::get().setSearchPaths({TOLLMERE_BENCH_ASSETS});
    const auto store = std::filesystem::temp_directory_path() /
                       ("tollmere-bench-" + std::to_string(::getpid()) + ".db");
    if (!pf::Store::get().open(store.string())) return false;
    if (InitUserService* s = InitUserService::create()) s->UserFirstInit();
    pf::Store::get().setBool(keys::kMember, true);
    pf::Store::get().setInt(keys::kStoryProgress, 402);  // past the opening
    return true;
}

inline void stopEngine() {
    const std::string path = pf::Store::get().path();
    pf::engineShutdown();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
}

// The exploration scene, running, on its first view.
inline Escape1GameScene* startGame() {
    pf::Director::get().runWithScene(Escape1GameScene::scene());
    for (int i = 0; i < 3; ++i) pf::Director::get().tick(kFrame);
    pf::Scene* scene = pf::Director::get().getRunningScene();
    return scene ? dynamic_cast<Escape1GameScene*>(scene->mainLayer()) : nullptr;
}

// From the current view to another, the way the touch rules do it.
inline void goTo(Escape1GameScene* game, const char* view, bool mainView) {
    game->hideLayout(game->currentView());
    game->changeBackGround1(view);
    game->showLayout(view);
    if (mainView) {
        game->mainViewArrows();
    } else {
        game->closeUpArrows();
    }
    pf::Director::get().tick(kFrame);
}

// One picture as plain SDL would draw it: upright copies, or turned about their centre.
struct Copy {
    pf::Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    bool flip;
    SDL_Color mod;
};

// What the scene shows now, in drawing order, in pixels of an output of the design size.
inline void collect(const pf::Node* node, const pf::Affine& parent, float height,
                    std::vector<Copy>* out) {
    if (!node->isVisible()) return;
    const pf::Affine world = parent * node->nodeToParentTransform();
    std::size_t i = 0;
    const auto& children = node->getChildren();
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i], world, height, out);
    }
    auto* sprite = dynamic_cast<const pf::Sprite*>(node);
    if (sprite && sprite->getOpacity() > 0 && sprite->getTexture() &&
        !sprite->getTexture()->empty()) {
        const pf::Size size = sprite->getContentSize();
        auto px = [&](float x, float y) {
            pf::Vec2 p = world.apply(pf::Vec2(x, y));
            return pf::Vec2(p.x, height - p.y);
        };
        const pf::Vec2 bl = px(0, 0), br = px(size.width, 0), tl = px(0, size.height);
        const float w = std::hypot(br.x - bl.x, br.y - bl.y);
        const float h = std::hypot(tl.x - bl.x, tl.y - bl.y);
        const float cx = (br.x + tl.x) / 2, cy = (br.y + tl.y) / 2;
        const pf::Rect r = sprite->getTextureRect();
        const pf::Color3B c = sprite->getColor();
        out->push_back(
            Copy{sprite->getTexture(),
                 SDL_Rect{int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)},
                 SDL_FRect{cx - w / 2, cy - h / 2, w, h},
                 std::atan2(br.y - bl.y, br.x - bl.x) * 180 / M_PI, sprite->isFlippedX(),
                 SDL_Color{c.r, c.g, c.b, sprite->getOpacity()}});
    }
    for (; i < children.size(); ++i) collect(children[i], world, height, out);
}

// Peak resident memory of this process, in KiB.
inline long peakKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    std::fclose(f);
    return kib;
}

}  // namespace benchgame
