// Every scene change of the game goes through one table, so a scene is made in one place and
// the flow can be read at a glance. Scenes name the next one by its id here; the table, which
// knows every scene, is app/scene_flow.cpp, above them all.
#pragma once

namespace pf {
class Scene;
}

enum class SceneId { Splash0, Title, Splash, Outline, Game, Novel, Ending, CloseUp };

// A new scene of that kind, or null (with a log line) when this build has none.
pf::Scene* makeScene(SceneId id);
const char* sceneName(SceneId id);
