// The shell scenes under test: a fresh store, the engine on a virtual clock, generated pictures
// for every file the title and its popup load, the maker's server pointed at a port where
// nothing listens, and the log kept for inspection.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/settings/settings.h"
#include "game/state/init_user_service.h"
#include "platform/director.h"
#include "platform/http.h"
#include "platform/layer.h"
#include "platform/menu.h"
#include "platform/picture_decode.h"
#include "platform/store.h"
#include "scene_fixture.h"
#include "tests/support/loopback_server.h"

namespace shell {

// A solid-colour picture encoded as PNG in memory.
inline std::vector<char> pngBytes(int w, int h, Uint32 rgba) {
    std::vector<char> out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return out;
    SDL_FillRect(s, nullptr, rgba);
    std::vector<char> buffer(std::size_t(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        buffer.resize(std::size_t(SDL_RWtell(rw)));
        out = std::move(buffer);
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A loopback port that nothing listens on, kept bound for the whole process.
inline int closedPort() {
    static const testnet::RefusedPort port;
    return port.port();
}

// The store as comparable data: key -> (type, value).
using Entries = std::map<std::string, std::pair<std::string, std::string>>;

inline Entries snapshot() {
    Entries out;
    for (const auto& e : pf::Store::get().entries()) out[e.key] = {e.type, e.value};
    return out;
}

// What the first-run initialisation leaves on top of a store.
inline Entries withFirstRun(Entries e) {
    for (const FirstRunValue& v : InitUserService::firstRunValues()) {
        std::string key(v.key);
        if (auto* b = std::get_if<bool>(&v.value)) {
            e[key] = {"bool", *b ? "true" : "false"};
        } else if (auto* i = std::get_if<std::int32_t>(&v.value)) {
            e[key] = {"int", std::to_string(*i)};
        } else {
            e[key] = {"string", std::string(std::get<std::string_view>(v.value))};
        }
    }
    return e;
}

}  // namespace shell

class ShellTest : public SceneTest {
  protected:
    ShellTest() : SceneTest(assetDir()) {}

    void SetUp() override {
        SceneTest::SetUp();
        Settings::current().server = "http://127.0.0.1:" + std::to_string(shell::closedPort());
    }

    void TearDown() override {
        // Answers and decodes still in flight hold their layers; let them go before the scenes
        // end.
        pf::HttpClient::get().dispatchResponses(true);
        pf::PictureDecodes::get().dispatch(true);
        SceneTest::TearDown();
    }

    void run(pf::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        pf::Director::get().runWithScene(scene);
        tick();
    }
    static pf::Node* mainLayer() {
        pf::Scene* s = pf::Director::get().getRunningScene();
        return s ? s->mainLayer() : nullptr;
    }
    static std::string sceneName() {
        pf::Node* layer = mainLayer();
        return layer ? layer->className() : std::string();
    }

    // The visible menu item with that tag in the running scene, or null.
    static pf::MenuItem* item(int tag) {
        return findItem(pf::Director::get().getRunningScene(), tag);
    }

    // Taps where the item is, so the tap goes through the whole touch delivery.
    void tapItem(int tag) {
        pf::MenuItem* it = item(tag);
        ASSERT_NE(it, nullptr) << "no item " << tag;
        tap(centre(it));
    }

  private:
    static pf::MenuItem* findItem(pf::Node* node, int tag) {
        if (!node || !node->isVisible()) return nullptr;
        if (auto* it = dynamic_cast<pf::MenuItem*>(node); it && it->getTag() == tag) return it;
        for (pf::Node* child : node->getChildren()) {
            if (pf::MenuItem* found = findItem(child, tag)) return found;
        }
        return nullptr;
    }

    // Pictures for the title and its popup.
    static const std::string& assetDir() {
        static const scenetest::PictureDir dir("shell", {
                                                            {"background0.png", 854, 480},
                                                            {"background_title.png", 400, 200},
                                                            {"titlebutton1.png", 200, 50},
                                                            {"titlebutton2.png", 200, 50},
                                                            {"titlebutton3.png", 200, 50},
                                                            {"popupbackground.png", 500, 250},
                                                            {"button_ok2.png", 120, 50},
                                                            {"button_no2.png", 120, 50},
                                                        });
        return dir.path();
    }
};
