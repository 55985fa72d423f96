// The shell scenes under test: a fresh store, the engine on a virtual clock, generated pictures
// for every file the title and its popup load, the maker's server pointed at a port where
// nothing listens, and the log kept for inspection.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/app/settings.h"
#include "game/state/init_user_service.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "state_fixture.h"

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

// A loopback port that nothing listens on (bound once, then let go).
inline int closedPort() {
    static int port = [] {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return int(ntohs(addr.sin_port));
    }();
    return port;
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

class ShellTest : public StateTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        StateTest::SetUp();
        pf::EngineOptions options;
        options.silentAudio = true;
        options.waitForHttp = true;
        ASSERT_TRUE(pf::engineInit(options));
        pf::HttpClient::get().setWaitForResponses(true);
        pf::Assets::get().setSearchPaths({assetDir()});
        Settings::current().server = "http://127.0.0.1:" + std::to_string(shell::closedPort());
        listener_ = pf::addLogListener([this](std::string_view l) { lines_.emplace_back(l); });
    }

    void TearDown() override {
        // Answers still in flight hold their layers; let them go before the scenes end.
        pf::HttpClient::get().dispatchResponses(true);
        pf::Director::get().reset();
        pf::Audio::get().stopBackgroundMusic();
        pf::removeLogListener(listener_);
        StateTest::TearDown();
    }

    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) pf::Director::get().tick(kFrame);
    }
    static void run(pf::Scene* scene) {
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

    static void tap(pf::Vec2 at) {
        pf::Touch t{0, at, at};
        auto& touches = pf::Director::get().getTouchDispatcher();
        touches.touchBegan(t);
        touches.touchEnded(t);
        tick();
    }
    static pf::Vec2 centre(const pf::Node* node) {
        pf::Rect box =
            node->getParent()->nodeToWorldTransform().applyToRect(node->getBoundingBox());
        return pf::Vec2(box.midX(), box.midY());
    }
    // Taps where the item is, so the tap goes through the whole touch delivery.
    static void tapItem(int tag) {
        pf::MenuItem* it = item(tag);
        ASSERT_NE(it, nullptr) << "no item " << tag;
        tap(centre(it));
    }

    int linesStartingWith(std::string_view prefix) const {
        int n = 0;
        for (const auto& l : lines_) n += l.starts_with(prefix) ? 1 : 0;
        return n;
    }
    bool logged(std::string_view line) const {
        for (const auto& l : lines_) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<std::string> lines_;

  private:
    static pf::MenuItem* findItem(pf::Node* node, int tag) {
        if (!node || !node->isVisible()) return nullptr;
        if (auto* it = dynamic_cast<pf::MenuItem*>(node); it && it->getTag() == tag) return it;
        for (pf::Node* child : node->getChildren()) {
            if (pf::MenuItem* found = findItem(child, tag)) return found;
        }
        return nullptr;
    }

    // Pictures for the title and its popup, made once per process and removed at its end.
    struct TempDir {
        std::string path;
        ~TempDir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const std::string& assetDir() {
        static TempDir dir{[] {
            auto path = std::filesystem::path(::testing::TempDir()) /
                        ("tollmere-shell-assets-" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
            const struct {
                const char* name;
                int w, h;
            } pictures[] = {
                {"background0.png", 854, 480}, {"background_title.png", 400, 200},
                {"titlebutton1.png", 200, 50}, {"titlebutton2.png", 200, 50},
                {"titlebutton3.png", 200, 50}, {"popupbackground.png", 500, 250},
                {"button_ok2.png", 120, 50},   {"button_no2.png", 120, 50},
            };
            for (const auto& p : pictures) {
                std::vector<char> png = shell::pngBytes(p.w, p.h, 0x808080ff);
                FILE* f = std::fopen((path / p.name).c_str(), "wb");
                if (!f) continue;
                std::fwrite(png.data(), 1, png.size(), f);
                std::fclose(f);
            }
            return path.string();
        }()};
        return dir.path;
    }

    int listener_ = 0;
};
