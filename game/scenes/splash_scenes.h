// The two empty hand-over scenes of the shell: the first scene of the process, and the one
// between the title and the game that decides between a new and a continued game.
#pragma once

#include <string>
#include <string_view>

#include "game/flow/scene_flow.h"
#include "platform/layer.h"

namespace pf {
class Scene;
struct HttpResponse;
}  // namespace pf

// Starts the version check, makes sure both ending flags exist, then goes to the title.
class Splash0Scene : public pf::Layer {
  public:
    static Splash0Scene* create() { return pf::create<Splash0Scene>(); }
    // The name scripts know the scene by (expect-scene).
    std::string inspect(std::string_view key) const override {
        return key == "scene" ? sceneName(SceneId::Splash0) : std::string();
    }
    static pf::Scene* scene();
    ~Splash0Scene() override;
    bool init() override;

    void VerCheck();
    // Only a failure matters: the version file's content is not used.
    void onHttpRequestCompleted4(pf::Ref* sender, const pf::HttpResponse& response);
    void sceneChange();
};

// Continues a saved game (member true) or runs the first-run initialisation and starts anew.
class SplashScene : public pf::Layer {
  public:
    static SplashScene* create() { return pf::create<SplashScene>(); }
    // The name scripts know the scene by (expect-scene).
    std::string inspect(std::string_view key) const override {
        return key == "scene" ? sceneName(SceneId::Splash) : std::string();
    }
    static pf::Scene* scene();
    ~SplashScene() override;
    bool init() override;

    // To the outline scene (new game).
    void sceneChange();
    // To the exploration scene (continued game).
    void sceneChange2();
};
