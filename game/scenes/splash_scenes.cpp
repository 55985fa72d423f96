/*
 * Runs two brief scenes that add no pictures or text and exist to prepare the store and choose the
 * next scene. The first starts an optional version request, settles the two ending flags and moves
 * to the title on a timer, without waiting for the reply. The second branches on the member flag:
 * a saved game goes through UserInit to the game scene, a new one through UserFirstInit to the
 * outline. In both, the preparation is done in init, before the timer that leads to the
 * replacement is set.
 */
#include "game/scenes/splash_scenes.h"

#include "game/flow/scene_flow.h"
#include "game/settings/settings.h"
#include "game/state/init_user_service.h"
#include "game/state/keys.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

constexpr float kSplashSeconds = 0.1f;
constexpr char kVersionPath[] = "/originalad/tollmere/iosversion.txt";

// The splashes go into their scene as plain children, without z or tag.
template <class L>
pf::Scene* wrap() {
    pf::Scene* scene = pf::Scene::create();
    L* layer = L::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

}  // namespace

// --- first splash -------------------------------------------------------------------------

pf::Scene* Splash0Scene::scene() {
    return wrap<Splash0Scene>();
}

Splash0Scene::~Splash0Scene() = default;

bool Splash0Scene::init() {
    if (!pf::Layer::init()) return false;
    VerCheck();

    // The title reads these with default true, so they must exist before it is built; a flag
    // already earned stays as it is.
    pf::Store& store = pf::Store::get();
    // A missing flag reads as false here and is then written as false, while a true one is left
    // alone. Without this step the title would read a missing flag as true and could offer the
    // third button before an ending was reached.
    for (const char* flag : {keys::kNormalEndingFlag, keys::kTrueEndingFlag}) {
        if (!store.getBool(flag, false)) store.setBool(flag, false);
    }

    scheduleOnce([this] { sceneChange(); }, kSplashSeconds, "sceneChange");
    return true;
}

// With no maker's server set there is nothing to check against: no request, no failure.
void Splash0Scene::VerCheck() {
    if (Settings::current().server.empty()) return;
    // The request is given this scene as its target and hands it back to the callback, which is
    // why the cast to Splash0Scene holds there.
    pf::HttpClient::get().get(Settings::current().server + kVersionPath, this,
                              [](pf::Ref* target, const pf::HttpResponse& response) {
                                  static_cast<Splash0Scene*>(target)->onHttpRequestCompleted4(
                                      target, response);
                              });
}

void Splash0Scene::onHttpRequestCompleted4(pf::Ref* /*sender*/, const pf::HttpResponse& response) {
    // Success changes nothing; a failed request is logged and turns the ad-check flag off. Nothing
    // here turns it on again.
    if (response.succeeded) return;
    pf::log("データ取得失敗 %d %s", static_cast<int>(response.code), response.error.c_str());
    pf::Store::get().setBool(keys::kAdCheckFlag, false);
}

void Splash0Scene::sceneChange() {
    if (pf::Scene* s = makeScene(SceneId::Title)) pf::Director::get().replaceScene(s, 0.1f);
}

// --- second splash ------------------------------------------------------------------------

pf::Scene* SplashScene::scene() {
    return wrap<SplashScene>();
}

SplashScene::~SplashScene() = default;

bool SplashScene::init() {
    if (!pf::Layer::init()) return false;
    // The default is false, so an empty store takes the new-game branch.
    if (pf::Store::get().getBool(keys::kMember, false)) {
        pf::log("会員になってます");
        if (InitUserService* service = InitUserService::create()) service->UserInit();
        scheduleOnce([this] { sceneChange2(); }, kSplashSeconds, "sceneChange2");
    } else {
        pf::log("非会員です");
        if (InitUserService* service = InitUserService::create()) service->UserFirstInit();
        scheduleOnce([this] { sceneChange(); }, kSplashSeconds, "sceneChange");
    }
    return true;
}

void SplashScene::sceneChange() {
    if (pf::Scene* s = makeScene(SceneId::Outline)) pf::Director::get().replaceScene(s, 1.0f);
    // The title's first button goes on without stopping the music when there is no saved game, so
    // it is stopped here.
    pf::Audio::get().stopBackgroundMusic();
}

// Leaves the music alone: with member true this scene is reached through the title's second
// button, which has already stopped it.
void SplashScene::sceneChange2() {
    if (pf::Scene* s = makeScene(SceneId::Game)) pf::Director::get().replaceScene(s, 1.0f);
}
