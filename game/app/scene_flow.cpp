/*
 * Maps scene ids to their log names and factory functions through one constant table, so that code
 * switching scenes needs no scene headers. Both lookups go through the same search, and an id
 * without a row gives "?" or a null scene instead of failing.
 */
#include "game/flow/scene_flow.h"

#include <iterator>

#include "game/closeup/escape1_riddle1l_scene.h"
#include "game/exploration/escape1_game_scene.h"
#include "game/narrative/novel_scene.h"
#include "game/scenes/outline_ending_scenes.h"
#include "game/scenes/splash_scenes.h"
#include "game/scenes/title_scene.h"

namespace {

// The factory is a plain function pointer, so the table is built at compile time and no scene is
// created until its row is asked for.
struct SceneRow {
    SceneId id;
    const char* name;
    pf::Scene* (*make)();
};

// One row per scene of the game.
constexpr SceneRow kScenes[] = {
    {SceneId::Splash0, "Splash0Scene", &Splash0Scene::scene},
    {SceneId::Title, "EscapeTitleScene", &EscapeTitleScene::scene},
    {SceneId::Splash, "SplashScene", &SplashScene::scene},
    {SceneId::Outline, "Escape1OutlineScene", &Escape1OutlineScene::scene},
    {SceneId::Game, "Escape1GameScene", &Escape1GameScene::scene},
    {SceneId::Novel, "NovelScene", &NovelScene::scene},
    {SceneId::Ending, "Escape1EndingScene", &Escape1EndingScene::scene},
    {SceneId::CloseUp, "Escape1Riddle1LScene", &Escape1Riddle1LScene::scene},
};

const SceneRow* row(SceneId id) {
    for (const auto& r : kScenes) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

}  // namespace

const char* sceneName(SceneId id) {
    const SceneRow* r = row(id);
    return r ? r->name : "?";
}

pf::Scene* makeScene(SceneId id) {
    const SceneRow* r = row(id);
    // Null also comes back when the factory itself fails, so callers must test the result.
    return r ? r->make() : nullptr;
}
