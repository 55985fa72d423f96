// The exploration scene's frame: what it builds when it is made, its controls and overlays, the
// layouts it puts into and out of play, the arrows and the selected-item frame.
#include "game/exploration/escape1_game_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "game/ads/ad_modules.h"
#include "game/content/coverage.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/steps_run.h"
#include "game/exploration/views_data.h"
#include "game/flow/scene_flow.h"
#include "game/items/item_status_layer.h"
#include "game/items/menu_game2_layer.h"
#include "game/menu/help_layer.h"
#include "game/menu/menu_game1_layer.h"
#include "game/narrative/escape1_novel_layer.h"
#include "game/settings/settings.h"
#include "game/state/flags.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

// Tags and z of the frame's own children.
constexpr int kTagSystemMenuButton = 3;
// The five control tags run from 3 to 7 without a gap, in the order of kControls. screen() and
// openOn() reach them as kTagSystemMenuButton + i and give each one bit i of Screen::controls, so
// the left arrow (tag 5) is bit 2. Renumbering or reordering them breaks both methods.
constexpr int kTagItemBoxButton = 4;
constexpr int kTagLeftArrow = 5;
constexpr int kTagRightArrow = 6;
constexpr int kTagBackArrow = 7;
constexpr int kZControls = 7;
constexpr int kTagSelectedFrame = 17;
// The item picture at z 10 lies over its frame at z 9. Both are above the controls (7) and below
// the overlays (15 to 17).
constexpr int kZSelectedFrame = 9;
constexpr int kTagSelectedItem = 18;
constexpr int kZSelectedItem = 10;

constexpr char kButtonSound[] = "se_button.mp3";
constexpr char kArrowSound[] = "se_button2.mp3";
constexpr char kMusic[] = "bgm_riddle6.mp3";
// When the stored story progress equals this number, chooseStartingView() takes the opening
// sequence instead of a normal start.
constexpr int kOpeningStory = 401;

using Handler = void (Escape1GameScene::*)();

// The names the scene answers, in the order it registers them. A row either calls one of the
// frame's operations or runs the story event named; a row without a name answers
// "Escape1GameSceneMakeEscapeEvent" + its event.
struct ObserverRow {
    // A row with a handler must give a name: its event is null, so none could be built from it.
    const char* name;
    Handler handler;    // null: the event
    const char* event;  // after "makeEscapeEvent"
};
// The row for "404k", for example, listens under notes::makeEscapeEvent("404k") and then calls
// runEvent("404k"), which puts the event prefix in front before looking up the row.
constexpr ObserverRow kObservers[] = {
    {notes::kReturning, &Escape1GameScene::returning, nullptr},
    {nullptr, nullptr, "404k"},
    {nullptr, nullptr, "404j"},
    {notes::kEvent404iChangeBackGround, nullptr, "404iChangeBackGround"},
    {notes::kEvent404iaChangeBackGround, nullptr, "404iaChangeBackGround"},
    {nullptr, nullptr, "410"},
    {nullptr, nullptr, "418"},
    {nullptr, nullptr, "425"},
    {nullptr, nullptr, "427b"},
    {nullptr, nullptr, "427d"},
    {nullptr, nullptr, "434"},
    {nullptr, nullptr, "437c"},
    {nullptr, nullptr, "437f"},
    {nullptr, nullptr, "443"},
    {nullptr, nullptr, "444"},
    {nullptr, nullptr, "445d"},
    {nullptr, nullptr, "447c"},
    {nullptr, nullptr, "448b"},
    {nullptr, nullptr, "449"},
    {notes::kItemSelectedFrame, &Escape1GameScene::makeItemSelectedFrame, nullptr},
    {notes::kItemSelectedFrameOff, &Escape1GameScene::makeItemSelectedFrameOff, nullptr},
    {notes::kMakeHelpLayer, &Escape1GameScene::makeHelpLayer, nullptr},
    {notes::kGameSceneChange, &Escape1GameScene::sceneChange, nullptr},
};

// The puzzles' sounds, loaded before the first tap needs them.
constexpr const char* kPreloads[] = {
    "se_riddle101.mp3",    "se_riddle102.mp3",    "se_riddle103.mp3",    "se_riddle104.mp3",
    "se_riddle105.mp3",    "se_riddle106.mp3",    "se_riddle107_1.mp3",  "se_riddle107_2.mp3",
    "se_riddle107_3.mp3",  "se_riddle107_4.mp3",  "se_riddle107_5.mp3",  "se_riddle107_6.mp3",
    "se_riddle107_7.mp3",  "se_riddle107_8.mp3",  "se_riddle107_1a.mp3", "se_riddle107_2a.mp3",
    "se_riddle107_4a.mp3", "se_riddle107_5a.mp3", "se_riddle107_6a.mp3", "se_riddle108.mp3",
    "se_riddle109.mp3",
};

// The five controls: each a button alone in a menu at the origin; menu and item share the tag.
struct ControlRow {
    int tag;
    const char* picture;
    float x, y;  // fractions of the design size
    Handler handler;
    // The back arrow starts hidden because init() begins with mainViewFlag_ at 1, the state in
    // which the left and right arrows are the ones in use.
    bool shown;  // at creation
};
constexpr ControlRow kControls[] = {
    {kTagSystemMenuButton, "menubutton1.png", 0.925f, 0.29f, &Escape1GameScene::menuButtonOn1,
     true},
    {kTagItemBoxButton, "menubutton2.png", 0.82f, 0.13f, &Escape1GameScene::menuButtonOn2, true},
    {kTagLeftArrow, "arrow_left.png", 0.07f, 0.5f, &Escape1GameScene::menuButtonOn3, true},
    {kTagRightArrow, "arrow_right.png", 0.94f, 0.5f, &Escape1GameScene::menuButtonOn4, true},
    {kTagBackArrow, "arrow_bottom.png", 0.075f, 0.283f, &Escape1GameScene::menuButtonOn5, false},
};

using Overlay = Escape1GameScene::Overlay;

// The overlays the scene opens, with their tags and z.
constexpr Escape1GameScene::OverlaySlot kOverlays[] = {
    {.id = Overlay::SystemMenu,
     .name = "MenuGame1Layer",
     .tag = 8,
     .z = 15,
     .make = []() -> pf::Layer* { return MenuGame1Layer::create(); }},
    {.id = Overlay::ItemBox,
     .name = "MenuGame2Layer",
     .tag = 9,
     .z = 15,
     .make = []() -> pf::Layer* { return MenuGame2Layer::create(); },
     .reuse = true,
     .madeLog = "新規レイヤー追加",
     .shownLog = "再度レイヤー追加",
     .logAfter = true,
     .reopenNote = notes::kItemBoxReturnLayer,
     .clearsSelection = true},
    {.id = Overlay::Help,
     .name = "HelpLayer",
     .tag = 12,
     .z = 15,
     .make = []() -> pf::Layer* { return HelpLayer::create(); },
     .reuse = true,
     .touchOnFirst = true,
     .madeLog = "新規レイヤー追加",
     .shownLog = "再度レイヤー追加"},
    {.id = Overlay::Message,
     .name = "Escape1NovelLayer",
     .tag = 15,
     .z = 17,
     .make = []() -> pf::Layer* { return Escape1NovelLayer::create(); },
     .reuse = true,
     .touchOnFirst = true,
     .madeLog = "初回だよ",
     .shownLog = "2回目だよ",
     .reopenNote = notes::kNovelReturnMessage,
     .hidesControls = false},
    {.id = Overlay::ItemPopup,
     .name = "ItemStatusLayer",
     .tag = 23,
     .z = 16,
     .make = []() -> pf::Layer* { return ItemStatusLayer::create(); },
     .reuse = true,
     .madeLog = "初回だよ",
     .shownLog = "2回目だよ"},
};

bool storeFlag(std::string_view key, bool def) {
    return pf::Store::get().getBool(key, def);
}
int storeInt(std::string_view key, int def) {
    return pf::Store::get().getInt(key, def);
}
// One reader is built on first use and handed out by reference. It keeps no values: each call goes
// to the store, so a flag changed by a step counts at the next arrow or layout.
const FlagReader& flagReader() {
    static const FlagReader reader = storeFlag;
    return reader;
}
const IntReader& numbers() {
    static const IntReader reader = storeInt;
    return reader;
}

// A point given as fractions of the design size.
pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return pf::Vec2(fx * win.width, fy * win.height);
}

// A missing child is passed over, so callers need not know whether a control's picture loaded or
// whether the selected-item sprites have been made yet.
void setShown(pf::Node* parent, int tag, bool shown) {
    if (pf::Node* child = parent->getChildByTag(tag)) child->setVisible(shown);
}

void hideIconAds() {
    NendIconModule::hideNADIconView();
}
void showIconAds() {
    NendIconModule::resume();
    NendIconModule::showNADIconView();
}

}  // namespace

// --- creation ------------------------------------------------------------------------------

Escape1GameScene* Escape1GameScene::create() {
    return pf::create<Escape1GameScene>();
}

namespace {
// The screen the scene being made opens on, set by sceneAt for the length of its init.
const Escape1GameScene::Screen* openingScreen = nullptr;

}  // namespace

// create() takes no arguments, so the screen reaches init() through openingScreen. The pointer is
// cleared as soon as scene() returns, even with null, so that a later plain scene() starts from
// the stored progress again. The screen has to live only as long as this call.
pf::Scene* Escape1GameScene::sceneAt(const Screen& screen) {
    openingScreen = &screen;
    pf::Scene* made = scene();
    openingScreen = nullptr;
    return made;
}

// Takes down what openOn() needs to bring the same screen back: the view names, the arrow mode,
// touch, the visible controls and whether the layout is in play.
Escape1GameScene::Screen Escape1GameScene::screen() const {
    Screen s;
    s.view = currentViewName;
    s.returnView = returnView_;
    s.mainView = mainViewFlag_ != 0;
    s.touch = isTouchEnabled();
    for (int i = 0; i < 5; ++i) {
        const pf::Node* control = getChildByTag(kTagSystemMenuButton + i);
        // With the two menu buttons and both side arrows visible the bits are 1 + 2 + 4 + 8 = 15;
        // with the back arrow in place of the side arrows they are 1 + 2 + 16 = 19.
        if (control && control->isVisible()) s.controls |= std::uint8_t(1u << i);
    }
    // One missing or hidden element is enough to clear this. A view without layout elements
    // reports true.
    s.layoutShown = true;
    for (const LayoutElement& element : layoutOf(currentViewName ? currentViewName : "")) {
        const pf::Node* sprite = getChildByTag(element.tag);
        if (!sprite || !sprite->isVisible()) s.layoutShown = false;
    }
    return s;
}

// Needs the controls to exist already, since it sets them by tag. It makes no background: init()
// calls makeBackGround() afterwards, which takes its picture from the currentViewName set here.
void Escape1GameScene::openOn(const Screen& screen) {
    currentViewName = internViewName(screen.view ? screen.view : kFirstView);
    showLayout(currentViewName);
    // The layout is shown first even when it should end up hidden, because showLayout() is what
    // makes the sprites. Hiding then leaves them as children that a later show can bring back.
    if (!screen.layoutShown) hideLayout(currentViewName);
    returnView_ = screen.returnView ? internViewName(screen.returnView) : "";
    if (!screen.returnView || !*screen.returnView) returnView_ = "";
    // The flag does not move the arrows here, as the saved bits below decide that. It tells later
    // menuButtonAllOff() and menuButtonAllOn() calls which arrows belong to this view.
    mainViewFlag_ = screen.mainView ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        setShown(this, kTagSystemMenuButton + i, screen.controls & (1u << i));
    // Replaces the enabled state that init() set earlier, so a screen taken while the scene was
    // locked opens locked.
    setTouchEnabled(screen.touch);
}

pf::Scene* Escape1GameScene::scene() {
    pf::Scene* scene = pf::Scene::create();
    Escape1GameScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1, 1);
    return scene;
}

// The platform drops the observers when the layer exits for good or goes.
Escape1GameScene::~Escape1GameScene() = default;

// The order matters. The controls must be children before openOn() or chooseStartingView() shows
// or hides them by tag, and the view must be settled before makeBackGround() builds its sprite
// from currentViewName.
bool Escape1GameScene::init() {
    if (!pf::Layer::init()) return false;
    registerObservers();
    for (const char* effect : kPreloads) pf::Audio::get().preloadEffect(effect);

    mainViewFlag_ = 1;
    animationStep_ = 0;
    puzzles_ = {};
    // This stands as the view when chooseStartingView() finds no other one for the stored
    // progress.
    currentViewName = internViewName(kFirstView);
    returnView_ = "";

    setTouchEnabled(true);
    setTouchModeOneByOne();
    makeControls();

    const Settings& settings = Settings::current();
    NendIconModule::createNADIconLoader(settings.nendIconKey.c_str(),
                                        settings.nendIconSpot.c_str());
    NendIconModule::createNADIconView(at(0.86f, 0.2f));
    NendIconModule::createNADIconView(at(0.01f, 0.2f));
    NendIconModule::load();
    // Shown before the start is chosen, because the opening sequence hides the icons again through
    // menuButtonAllOff().
    showIconAds();

    // A given screen replaces the whole normal start: stored progress is not consulted, the music
    // is not started here and the resume event does not run.
    if (openingScreen) {
        openOn(*openingScreen);
        makeBackGround();
        return true;
    }
    const bool opening = chooseStartingView();
    makeBackGround();
    // In the opening case chooseStartingView() has already run the opening event, so the resume
    // event is left out.
    if (!opening) runEvent(kResumeEvent);
    return true;
}

// Lists the answered names with the event each one runs, or null for a handler row. The name is
// chosen just as in registerObservers(), so a change to that choice has to be made in both.
std::vector<Escape1GameScene::Observed> Escape1GameScene::observed() {
    std::vector<Observed> out;
    for (const ObserverRow& row : kObservers) {
        out.push_back({row.name ? row.name : notes::makeEscapeEvent(row.event),
                       row.handler ? nullptr : row.event});
    }
    return out;
}

// The lambdas copy the handler or the event pointer, not the loop's row. The pointers refer to
// string literals and stay valid, while the captured this relies on the observers being dropped
// with the layer.
void Escape1GameScene::registerObservers() {
    pf::NotificationCenter& center = pf::NotificationCenter::get();
    for (const ObserverRow& row : kObservers) {
        const std::string name = row.name ? row.name : notes::makeEscapeEvent(row.event);
        if (row.handler) {
            center.addObserver(this, name,
                               [this, handler = row.handler](pf::Ref*) { (this->*handler)(); });
        } else {
            center.addObserver(this, name,
                               [this, event = row.event](pf::Ref*) { runEvent(event); });
        }
    }
}

// A button whose picture or menu cannot be made is skipped and the others still appear. Showing
// and hiding act on the menu, which is the scene's direct child under the tag, not on the item
// inside it.
void Escape1GameScene::makeControls() {
    for (const ControlRow& row : kControls) {
        pf::MenuItemImage* item = pf::MenuItemImage::create(
            row.picture, row.picture,
            [this, handler = row.handler](pf::Ref*) { (this->*handler)(); });
        if (!item) continue;
        item->setPosition(at(row.x, row.y));
        item->setTag(row.tag);
        pf::Menu* menu = pf::Menu::create({item});
        if (!menu) continue;
        menu->setPosition(0, 0);
        menu->setVisible(row.shown);
        addChild(menu, kZControls, row.tag);
    }
}

// Returns true when the opening sequence has been started and false for a normal start, in which
// case the music is already playing on return.
bool Escape1GameScene::chooseStartingView() {
    if (flags::number(keys::kStoryProgress) == kOpeningStory) {
        // The opening sequence fades the first pictures in over a blank backdrop and shows the
        // controls itself when it ends; the music waits for the story.
        currentViewName = internViewName(kOpeningBackdrop);
        // The layout put in play is the first view's, although currentViewName is still the
        // backdrop. Touch rules are matched by the current view, so those of the first view wait
        // until a step changes it.
        showLayout(kFirstView);
        menuButtonAllOff();
        runEvent(kOpeningEvent);
        return true;
    }

    // Null means that the progress calls for no particular view: currentViewName stays at
    // kFirstView and no layout is shown here.
    if (const char* view = startingView(flags::number(keys::kStageProgress), flagReader())) {
        currentViewName = internViewName(view);
        showLayout(view);
    }
    pf::Audio::get().playBackgroundMusic(kMusic, true);
    return false;
}

// Adds a new sprite under kTagBackground. Later view changes find that sprite by its tag and swap
// its texture, so this belongs to creation only.
void Escape1GameScene::makeBackGround() {
    pf::Sprite* background = pf::Sprite::create(currentViewName);
    if (!background) return;
    background->setPosition(at(0.5f, 0.5f));
    addChild(background, kZBackground, kTagBackground);
    coverage::note(coverage::Kind::View, currentViewName);
}

// --- frame operations ----------------------------------------------------------------------

void Escape1GameScene::changeBackGround1(const char* view) {
    if (!view) return;
    if (auto* background = dynamic_cast<pf::Sprite*>(getChildByTag(kTagBackground))) {
        background->setTexture(view);
    }
    // The name changes even if there is no background sprite, because the arrows and the touch
    // rules work from the name and not from the picture. Layouts are not touched here; showing and
    // hiding them are separate calls.
    currentViewName = internViewName(view);
    coverage::note(coverage::Kind::View, currentViewName);
}

void Escape1GameScene::menuButtonAllOff() {
    setShown(this, kTagSystemMenuButton, false);
    setShown(this, kTagItemBoxButton, false);
    // Only the arrows of the current mode are hidden. This relies on mainViewArrows() and
    // closeUpArrows() having hidden the other set when the mode changed.
    if (mainViewFlag_) {
        menuButtonArrowOff();
    } else {
        menuButtonBottomArrowOff();
    }
    hideIconAds();
}

void Escape1GameScene::menuButtonAllOn() {
    setShown(this, kTagSystemMenuButton, true);
    setShown(this, kTagItemBoxButton, true);
    // The flag decides which arrows come back, so a main view regains left and right and a
    // close-up regains only the back arrow.
    if (mainViewFlag_) {
        menuButtonArrowOn();
    } else {
        menuButtonBottomArrowOn();
    }
    showIconAds();
}

// Brings back the controls and icon ads that lock() or an overlay hid. It does not enable touch:
// unlock() does that itself before calling this.
void Escape1GameScene::returning() {
    showIconAds();
    menuButtonAllOn();
}

void Escape1GameScene::makeHelpLayer() {
    openOverlay(Overlay::Help);
}

// Every overlay opens the same way, by its row: shown again when a hidden one is still a child
// (and its reopen note posted, so it rebuilds), else made anew; then the controls and the icon
// ads make way for it.
void Escape1GameScene::openOverlay(Overlay overlay) {
    const OverlaySlot& row = overlaySlot(overlay);
    // "First" means before the other steps of opening, not the first time: touch is enabled at
    // every opening of such a row, reused or new.
    if (row.touchOnFirst) setTouchEnabled(true);
    // A row without reuse, such as the system menu, gets a new layer at each opening. The others
    // stay in the scene hidden and are found again by tag.
    pf::Node* existing = row.reuse ? getChildByTag(row.tag) : nullptr;
    const char* line = existing ? row.shownLog : row.madeLog;
    if (line && !row.logAfter) pf::log("%s", line);
    if (existing) {
        existing->setVisible(true);
    } else if (pf::Layer* layer = makeOverlay(row.id)) {
        addChild(layer, row.z, row.tag);
    }
    if (line && row.logAfter) pf::log("%s", line);
    // Posted only after a reused layer is visible again; a newly made one is not sent the note.
    if (existing && row.reopenNote) post(row.reopenNote);
    // Opening the item box therefore also clears the stored selection, not just the frame on the
    // screen.
    if (row.clearsSelection) makeItemSelectedFrameOff();
    // The message layer leaves here, so the controls and icon ads stay as they were when it
    // opened.
    if (!row.hidesControls) return;
    hideIconAds();
    menuButtonAllOff();
}

void Escape1GameScene::post(std::string_view name) {
    pf::NotificationCenter::get().post(std::string(name));
}

// Sets both arrow sets and the flag together. Changing one without the other would make the next
// menuButtonAllOn() show the wrong arrows for the view.
void Escape1GameScene::mainViewArrows() {
    menuButtonBottomArrowOff();
    menuButtonArrowOn();
    mainViewFlag_ = 1;
}

// The counterpart of mainViewArrows(): the back arrow alone, with the flag at 0.
void Escape1GameScene::closeUpArrows() {
    menuButtonArrowOff();
    menuButtonBottomArrowOn();
    mainViewFlag_ = 0;
}

void Escape1GameScene::after(float delay, const std::string& name, std::function<void()> run) {
    scheduleOnce(std::move(run), delay, name);
}

void Escape1GameScene::every(float interval, unsigned runs, float delay, const std::string& name,
                             std::function<void()> run) {
    // The scheduler takes the repeats after the first run, so runs = 3 passes 2. runs must be at
    // least 1, since 0 would wrap round to the largest unsigned value.
    schedule([run = std::move(run)](float) { run(); }, interval, runs - 1, delay, name);
}

// An existing background is returned with whatever texture it has; the picture is used only when a
// sprite has to be made. The caller sets the texture itself, as makeFadeOutBackGround() does, and
// must allow for null when no sprite could be made.
pf::Sprite* Escape1GameScene::backgroundSprite(const char* picture) {
    if (auto* sprite = dynamic_cast<pf::Sprite*>(getChildByTag(kTagBackground))) return sprite;
    pf::Sprite* sprite = pf::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(at(0.5f, 0.5f));
    addChild(sprite, kZBackground, kTagBackground);
    return sprite;
}

void Escape1GameScene::toStoryScene(int story, bool keepIconAds) {
    setTouchEnabled(false);
    pf::Audio::get().stopBackgroundMusic();
    // Stored before the next scene is made, so that anything reading the progress during its
    // creation gets the new story.
    pf::Store::get().setInt(keys::kStoryProgress, story);
    if (pf::Scene* next = makeScene(SceneId::Novel)) pf::Director::get().replaceScene(next, 1);
    pf::Director::get().purgeCachedData();
    if (!keepIconAds) hideIconAds();
}

// The frame and the item picture are two sprites at the same place, made on the first call and
// kept. Later calls only show them again and change the item's texture, so position and scale stay
// as first set.
void Escape1GameScene::makeItemSelectedFrame() {
    if (pf::Node* frame = getChildByTag(kTagSelectedFrame)) {
        frame->setVisible(true);
    } else if (pf::Sprite* made = pf::Sprite::create("item_frame2.png")) {
        made->setPosition(at(0.89f, 0.9f));
        made->setScale(0.4f);
        addChild(made, kZSelectedFrame, kTagSelectedFrame);
    }

    // The store holds the item's name without an extension, so a stored "abc" loads "abc.png".
    // With nothing stored, the name for no selection is used in the same way.
    const std::string picture =
        pf::Store::get().getString(keys::kSelectItem, keys::kNoSelection) + ".png";
    pf::log("選択してるアイテム：%s", picture.c_str());

    if (auto* item = dynamic_cast<pf::Sprite*>(getChildByTag(kTagSelectedItem))) {
        item->setTexture(picture);
        item->setVisible(true);
    } else if (pf::Sprite* made = pf::Sprite::create(picture)) {
        made->setPosition(at(0.89f, 0.9f));
        made->setScale(0.35f);
        addChild(made, kZSelectedItem, kTagSelectedItem);
    }
}

// More than hiding: the stored selection is reset too, so each caller, lock() among them, makes
// the player choose the item again. The hidden sprite keeps its old texture until
// makeItemSelectedFrame() replaces it.
void Escape1GameScene::makeItemSelectedFrameOff() {
    setShown(this, kTagSelectedFrame, false);
    setShown(this, kTagSelectedItem, false);
    pf::Store::get().setString(keys::kSelectItem, keys::kNoSelection);
}

// If the title scene cannot be made, the game stays in this one.
void Escape1GameScene::sceneChange() {
    if (pf::Scene* title = makeScene(SceneId::Title)) {
        pf::Director::get().replaceScene(title, 1.0f);
    }
}

// --- buttons -------------------------------------------------------------------------------

void Escape1GameScene::menuButtonOn1() {
    pf::Audio::get().playEffect(kButtonSound);
    openOverlay(Overlay::SystemMenu);
}

void Escape1GameScene::menuButtonOn2() {
    pf::Audio::get().playEffect(kButtonSound);
    openOverlay(Overlay::ItemBox);
}

void Escape1GameScene::menuButtonOn3() {
    arrow(kTagLeftArrow);
}
void Escape1GameScene::menuButtonOn4() {
    arrow(kTagRightArrow);
}
void Escape1GameScene::menuButtonOn5() {
    arrow(kTagBackArrow);
}

// The sound plays for every press, even when no rule applies. The rule only picks a list of steps,
// and steps::runAll() carries out the move.
void Escape1GameScene::arrow(int which) {
    pf::Audio::get().playEffect(kArrowSound);
    std::optional<NavStep> step;
    switch (which) {
        case kTagLeftArrow:
            step = backGroundLeftChangeImgCalc(currentViewName, flagReader());
            break;
        case kTagRightArrow:
            step = backGroundRightChangeImgCalc(currentViewName, flagReader());
            break;
        default:
            // Only the back arrow's rule is also given returnView_; the side arrows are worked out
            // from the current view and the flags alone.
            step = backGroundBottomChangeImgCalc(currentViewName, returnView_, flagReader());
            break;
    }
    // A key picture or an event picture has no rule: everything stays as it is.
    if (step) steps::runAll(*this, step->steps());
}

void Escape1GameScene::menuButtonArrowOn() {
    setShown(this, kTagLeftArrow, true);
    setShown(this, kTagRightArrow, true);
}
void Escape1GameScene::menuButtonArrowOff() {
    setShown(this, kTagLeftArrow, false);
    setShown(this, kTagRightArrow, false);
}
void Escape1GameScene::menuButtonBottomArrowOn() {
    setShown(this, kTagBackArrow, true);
}
void Escape1GameScene::menuButtonBottomArrowOff() {
    setShown(this, kTagBackArrow, false);
}

// --- layouts -------------------------------------------------------------------------------

void Escape1GameScene::showLayout(std::string_view view) {
    // A name without a row in the view table leaves the scene unchanged.
    const ViewRow* row = findView(view);
    if (!row) return;
    for (const LayoutElement& element : row->layout) {
        if (pf::Node* existing = getChildByTag(element.tag)) {
            // Made by this or a sibling layout: its geometry stays as first made.
            if (element.kind == ElementKind::Picture && element.opacity.everyShow) {
                // Without everyShow an existing picture keeps the opacity it has now, including
                // one set by a step since it was made.
                existing->setOpacity(elementOpacity(element, flagReader(), numbers()));
            }
            existing->setVisible(true);
            // Undoes the lower order that hideLayout() gave the sprite. It also means that a
            // picture first added at its firstZ moves to kLayoutShownZ from its second showing on.
            existing->setLocalZOrder(kLayoutShownZ);
            continue;
        }
        pf::Sprite* sprite = element.kind == ElementKind::Hotspot
                                 ? pf::Sprite::createBlank(hotspotTextureRect(element))
                                 : pf::Sprite::create(element.file);
        if (!sprite) continue;
        sprite->setHotspot(element.kind == ElementKind::Hotspot);  // the window can outline it
        sprite->setAnchorPoint(pf::Vec2(element.anchorX, element.anchorY));
        // Positions are fractions of the view's own width and height, not of the design size that
        // at() uses.
        sprite->setPosition(kViewWidth * element.x, kViewHeight * element.y);
        if (element.rotation != 0) sprite->setRotation(element.rotation);
        // A new sprite gets its opacity worked out whether or not everyShow is set, as there is no
        // earlier value to keep.
        sprite->setOpacity(elementOpacity(element, flagReader(), numbers()));
        const int z = element.kind == ElementKind::Hotspot ? kLayoutShownZ : element.firstZ;
        addChild(sprite, z, element.tag);
    }
}

// The sprites stay as children so that showLayout() can reuse them. The touch pass looks only for
// a child with the tag and its bounding box, not at visibility, so hiding alone does not stop a
// rule of the current view from matching.
void Escape1GameScene::hideLayout(std::string_view view) {
    for (const LayoutElement& element : layoutOf(view)) {
        pf::Node* existing = getChildByTag(element.tag);
        if (!existing) continue;
        existing->setVisible(false);
        existing->setLocalZOrder(kLayoutHiddenZ);
    }
}

// Answers "view" and "scene"; any other key gives an empty string.
std::string Escape1GameScene::inspect(std::string_view key) const {
    if (key == "view") return currentViewName ? currentViewName : "";
    if (key == "scene") return sceneName(SceneId::Game);
    return {};
}

// An id without a row falls back to the first one, the system menu, so a new Overlay value needs
// its own row in kOverlays.
const Escape1GameScene::OverlaySlot& Escape1GameScene::overlaySlot(Overlay id) {
    for (const OverlaySlot& row : kOverlays) {
        if (row.id == id) return row;
    }
    return kOverlays[0];
}

// The layer comes back without a parent. openOverlay() adds it under the row's tag, which is what
// lets a later opening find it again.
pf::Layer* Escape1GameScene::makeOverlay(Overlay id) {
    return overlaySlot(id).make();
}
