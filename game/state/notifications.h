// Names of the notifications that scenes and overlays post to one another. Overlays hold no
// pointer to the scene they sit on: they report back by name, so these spellings are a contract
// (case-sensitive, some misspelt on purpose to match stored behaviour elsewhere).
#pragma once

#include <string>
#include <string_view>

namespace notes {

// Observed by the exploration scene.
inline constexpr char kReturning[] = "Escape1GameSceneReturning";
inline constexpr char kGameSceneChange[] = "Escape1GameScenesceneChange";
inline constexpr char kMakeHelpLayer[] = "Escape1GameScenemakeHelpLayer";
inline constexpr char kItemSelectedFrame[] = "Escape1GameScenemakeItemSelectedFrame";
inline constexpr char kItemSelectedFrameOff[] = "Escape1GameScenemakeItemSelectedFrameOff";
// "Escape1GameSceneMakeEscapeEvent" + the event's number and letter ("404j").
inline constexpr char kMakeEscapeEventPrefix[] = "Escape1GameSceneMakeEscapeEvent";
inline std::string makeEscapeEvent(std::string_view event) {
    return kMakeEscapeEventPrefix + std::string(event);
}
// The two view changes passage 460 asks for on its pages 2 and 3.
inline constexpr char kEvent404iChangeBackGround[] = "makeEscapeEvent404iChangeBackGround";
inline constexpr char kEvent404iaChangeBackGround[] = "makeEscapeEvent404iaChangeBackGround";

// Observed by the message layer: play the passage now in messageProgress.
inline constexpr char kNovelReturnMessage[] = "Escape1NovelLayerreturnMessage";
// Observed by the item popup: "ItemStatusLayerMakeItem" + the item key without "item".
inline constexpr char kMakeItemPrefix[] = "ItemStatusLayerMakeItem";
// Observed by the item box: rebuild and show again.
inline constexpr char kItemBoxReturnLayer[] = "MenuGame2LayerReturnLayer";
// Observed by the title: leave for the second splash.
inline constexpr char kTitleSceneChange[] = "EscapeTitleScenesceneChange";

// Posted by the application delegate; nothing in the game observes them.
inline constexpr char kForeground[] = "forGraounding";
inline constexpr char kBackground[] = "backGrounding";

}  // namespace notes
