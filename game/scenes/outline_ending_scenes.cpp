// The outline and ending scenes.
#include "game/scenes/outline_ending_scenes.h"

#include <string>
#include <vector>

#include "game/ads/original_android_service.h"
#include "game/flow/scene_flow.h"
#include "game/scenes/outline_text.h"
#include "game/state/keys.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/ref.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

constexpr float kOutlineFontSize = 16;
// Heights of the labels, as fractions of the window, page by page.
constexpr float kPage1Heights[] = {0.7f, 0.6f, 0.4f, 0.3f};
// addLines takes the height at each line's index, so an array needs at least as many entries as
// its page has lines. parseOutline stores at most 4 lines for the first page and 3 for the second,
// which is what these two arrays hold; a change to the line counts there needs a change here.
constexpr float kPage2Heights[] = {0.65f, 0.45f, 0.35f};
constexpr float kOutlineFade = 2.0f;

constexpr float kEndingFade = 1.0f;

// The ending's steps by the storyProgress that leads to it.
struct EndingRow {
    int story;
    const char* picture;    // first step; null keeps "background0.png"
    float secondStepAfter;  // seconds
    const char* closing;    // the second step's picture
    const char* flag;       // written at the closing picture; null: none
    float titleAfter;       // seconds after the second step
};
// Worked through for storyProgress 3: the true ending's picture stands for 5 s, then the closing
// picture appears and the flag is written, and 6 s later the title is asked for, 11 s in total.
// For 6 the plain background stands for 2 s and the credits for 10 s, with no flag written.
constexpr EndingRow kEndings[] = {
    {2, "normalendingbackground1.png", 5, "endingcontinue1.png", keys::kNormalEndingFlag, 6},
    {3, "trueendingbackground1.png", 5, "endingcontinue1.png", keys::kTrueEndingFlag, 6},
    {6, nullptr, 2, "creditbackground.png", nullptr, 10},
};

// Matches the progress value exactly; a value between or beyond the rows gives null, and both
// ending steps then stop without doing anything.
const EndingRow* endingFor(int story) {
    for (const EndingRow& row : kEndings) {
        if (row.story == story) return &row;
    }
    return nullptr;
}

// Works for a layer type whose static create() returns null on failure. If either the scene or the
// layer is missing the result is null, so callers must test it before use.
template <class L>
pf::Scene* wrap() {
    pf::Scene* scene = pf::Scene::create();
    L* layer = L::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1, 1);
    return scene;
}

pf::Vec2 centreOfWindow() {
    pf::Size win = pf::Director::get().getWinSize();
    return pf::Vec2(win.width / 2, win.height / 2);
}

}  // namespace

// --- outline ------------------------------------------------------------------------------

pf::Scene* Escape1OutlineScene::scene() {
    return wrap<Escape1OutlineScene>();
}

Escape1OutlineScene::~Escape1OutlineScene() = default;

bool Escape1OutlineScene::init() {
    if (!pf::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchModeOneByOne();
    page_ = 1;
    // A picture that cannot be made costs the scene its background but not its text, and init
    // still succeeds.
    if (pf::Sprite* background = pf::Sprite::create("background0.png")) {
        background->setPosition(centreOfWindow());
        addChild(background, 3, kTagBackground);
    }
    makeOutlineMessage();
    return true;
}

// Taps move page_ from 1 to 2 and then to 0. At 0 a touch is still taken but matches neither
// branch, so tapping on during the fade does not ask for the prologue again.
bool Escape1OutlineScene::onTouchBegan(const pf::Touch&) {
    if (page_ == 1) {
        makeOutlineMessage2();
        page_ = 2;
    } else if (page_ == 2) {
        sceneChange();
        page_ = 0;
    }
    return true;
}

void Escape1OutlineScene::addLines(const std::vector<std::string>& lines, const float* heights) {
    pf::Size win = pf::Director::get().getWinSize();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        pf::Label* label =
            pf::Label::create(lines[i], messageFont(), scaledFontSize(kOutlineFontSize));
        // A label that could not be made leaves a gap; the lines after it keep their own height
        // and tag, because both come from the index and not from a running count.
        if (!label) continue;
        // Heights are fractions of the window: in a window 480 high, the first line of page 1 at
        // 0.7 sits at 336.
        label->setPosition(0.5f * win.width, heights[i] * win.height);
        addChild(label, 8, kTagFirstLine + int(i));
    }
}

void Escape1OutlineScene::makeOutlineMessage() {
    addLines(outlineText().page1, kPage1Heights);
}

void Escape1OutlineScene::makeOutlineMessage2() {
    // The old labels must go before the new ones are added, since page 2 uses tags 16 to 18 again.
    // Clearing afterwards would take away the new lines as well. The fourth tag, 19, belongs to
    // page 1 alone.
    for (int tag = kTagFirstLine; tag < kTagFirstLine + 4; ++tag) removeChildByTag(tag);
    addLines(outlineText().page2, kPage2Heights);
}

void Escape1OutlineScene::sceneChange() {
    pf::RefPtr<Escape1OutlineScene> keep(this);  // removal may drop the last reference
    removeFromParent();
    if (pf::Scene* s = makeScene(SceneId::Novel)) pf::Director::get().replaceScene(s, kOutlineFade);
}

// --- ending -------------------------------------------------------------------------------

pf::Scene* Escape1EndingScene::scene() {
    return wrap<Escape1EndingScene>();
}

Escape1EndingScene::~Escape1EndingScene() = default;

bool Escape1EndingScene::init() {
    if (!pf::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchModeOneByOne();
    if (pf::Sprite* picture = pf::Sprite::create("background0.png")) {
        picture->setPosition(centreOfWindow());
        // The tag is how the two later steps find this sprite again: they change its texture in
        // place instead of adding further sprites.
        addChild(picture, 3, kTagPicture);
    }
    makeEndingMessage();
    return true;
}

void Escape1EndingScene::makeEndingMessage() {
    const EndingRow* row = endingFor(pf::Store::get().getInt(keys::kStoryProgress, 0));
    if (!row) return;  // not entered this way: stays on the plain picture
    if (row->picture) {
        if (auto* picture = static_cast<pf::Sprite*>(getChildByTag(kTagPicture))) {
            picture->setTexture(row->picture);
        }
    }
    scheduleOnce([this] { makeEndingMessage2(); }, row->secondStepAfter, "makeEndingMessage2");
}

void Escape1EndingScene::makeEndingMessage2() {
    // The progress is read afresh instead of being kept from the first step, so the row used here
    // follows the store as it is when the timer fires.
    const EndingRow* row = endingFor(pf::Store::get().getInt(keys::kStoryProgress, 0));
    if (!row) return;
    if (auto* picture = static_cast<pf::Sprite*>(getChildByTag(kTagPicture))) {
        picture->setTexture(row->closing);
    }
    // Written before the timer for the title starts, because the title reads both ending flags
    // while it is being built and decides then whether to add its third button.
    if (row->flag) pf::Store::get().setBool(row->flag, true);
    scheduleOnce([this] { sceneChange(); }, row->titleAfter, "sceneChange");
}

void Escape1EndingScene::sceneChange() {
    pf::RefPtr<Escape1EndingScene> keep(this);  // removal may drop the last reference
    removeFromParent();
    // The title is asked for after this layer has left its scene, so it is the emptied scene that
    // fades out. A null scene means that no replacement is requested.
    if (pf::Scene* s = makeScene(SceneId::Title)) pf::Director::get().replaceScene(s, kEndingFade);
}
