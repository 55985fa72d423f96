/*
 * Shows the title with its buttons, banner and house ads, and the prompt that asks before a saved
 * game is erased. New game and continue both end in the Splash scene, which picks the route from
 * the member flag in the store; the buttons and the prompt only set up that choice. The prompt
 * does not call the title directly: it clears the flag and posts a notification that the title
 * observes. House ads arrive later in steps, from request to decoding to button, so the title is
 * usable without them.
 */
#include "game/scenes/title_scene.h"

#include <string>

#include "game/ads/ad_modules.h"
#include "game/ads/original_android_service.h"
#include "game/flow/scene_flow.h"
#include "game/settings/settings.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/http.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/notification.h"
#include "platform/picture_decode.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace {

// The title observes this name and the prompt posts it. Both must use the same one, or OK would
// close the prompt without starting the game.
constexpr const char* kSceneChangeName = notes::kTitleSceneChange;
constexpr char kButtonSound[] = "se_button.mp3";

// These four paths are appended to the server setting: the pictures are requested when the title
// is built, the pages are opened when an ad is tapped.
constexpr char kAd1Picture[] = "/originalad/img/tollmeread1a.png";
constexpr char kAd2Picture[] = "/originalad/img/tollmeread2a.png";
constexpr char kAd1Page[] = "/originalad/tollmere/android/ad1/";
constexpr char kAd2Page[] = "/originalad/tollmere/android/ad2/";

// A point given as fractions of the design size.
pf::Vec2 at(float fx, float fy) {
    // In a window of 320 by 480, at(0.84, 0.37) gives the point (268.8, 177.6).
    pf::Size win = pf::Director::get().getWinSize();
    return pf::Vec2(fx * win.width, fy * win.height);
}

// A button: one picture for both states, alone in a menu at the origin. The item carries the
// tag as well as its menu, so a tap by tag lands on the picture, not mid-screen.
pf::Menu* makeButton(const char* picture, pf::Vec2 position, pf::MenuItem::Callback cb,
                     int itemTag) {
    pf::MenuItemImage* item = pf::MenuItemImage::create(picture, picture, std::move(cb));
    if (!item) return nullptr;
    item->setPosition(position);
    item->setTag(itemTag);
    pf::Menu* menu = pf::Menu::create({item});
    // With the menu at the origin, the item's position is also its place in the window. A menu
    // left elsewhere would shift the button by its own offset.
    if (menu) menu->setPosition(0, 0);
    return menu;
}

// Accepts a null child, so a button whose picture cannot be made is simply left out and the rest
// of the title is still built.
void addIf(pf::Node* parent, pf::Node* child, int z, int tag) {
    if (child) parent->addChild(child, z, tag);
}

}  // namespace

// --- title --------------------------------------------------------------------------------

pf::Scene* EscapeTitleScene::scene() {
    pf::Scene* scene = pf::Scene::create();
    EscapeTitleScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1, 1);
    return scene;
}

EscapeTitleScene::~EscapeTitleScene() = default;

bool EscapeTitleScene::init() {
    if (!pf::Layer::init()) return false;
    // The prompt's OK arrives here. It takes the same way out as the buttons, through sceneChange.
    pf::NotificationCenter::get().addObserver(this, kSceneChangeName,
                                              [this](pf::Ref*) { sceneChange(); });

    pf::Audio& audio = pf::Audio::get();
    audio.playBackgroundMusic("bgm_riddle5.mp3", true);
    audio.preloadEffect("se_EscapeTitleSceneSe1.mp3");
    audio.preloadEffect(kButtonSound);

    setTouchEnabled(true);
    setTouchModeOneByOne();

    makeBackGround();
    makeMenuButton();
    // Has to come before the flag test below, which may hide the banner again: made afterwards,
    // the banner would end up shown.
    makeNendBanner();

    // The first splash has written both flags, so the defaults only matter to a store that
    // skipped it.
    pf::Store& store = pf::Store::get();
    // Both endings must have been reached; one alone leaves the title with two buttons and its
    // banner.
    if (store.getBool(keys::kNormalEndingFlag, true) &&
        store.getBool(keys::kTrueEndingFlag, true)) {
        makeAd3();
        NendModule::hideNADView();
    }

    // These two calls only send requests. Their buttons are added once a picture has arrived and
    // been decoded, long after init has returned or not at all.
    makeEventAd1();
    makeEventAd2();
    IMobileModule::show(Settings::current().imobileSpotTitle.c_str());
    return true;
}

void EscapeTitleScene::update(float /*dt*/) {}
bool EscapeTitleScene::onTouchBegan(const pf::Touch& /*touch*/) {
    return true;
}
void EscapeTitleScene::onTouchMoved(const pf::Touch& /*touch*/) {}
void EscapeTitleScene::onTouchEnded(const pf::Touch& /*touch*/) {}
void EscapeTitleScene::keyBackClicked() {}

void EscapeTitleScene::makeBackGround() {
    // Made with the blank backdrop so it keeps that size whatever the title picture's size.
    pf::Sprite* background = pf::Sprite::create("background0.png");
    if (!background) return;
    background->setPosition(at(0.5f, 0.5f));
    // The texture is changed after the sprite was made from the backdrop, so the order of these
    // two pictures decides the size.
    background->setTexture("background_title.png");
    addChild(background, 2, kTagBackground);
}

void EscapeTitleScene::makeMenuButton() {
    // The tag is given twice, once to the item inside makeButton and once to the menu as a child
    // of the title.
    addIf(this,
          makeButton(
              "titlebutton1.png", at(0.84f, 0.37f),
              [this](pf::Ref* sender) { menuButtonOn1(sender); }, kTagNewGame),
          4, kTagNewGame);
    addIf(this,
          makeButton(
              "titlebutton2.png", at(0.84f, 0.225f),
              [this](pf::Ref* sender) { menuButtonOn2(sender); }, kTagContinue),
          4, kTagContinue);
}

void EscapeTitleScene::makeNendBanner() {
    const Settings& settings = Settings::current();
    pf::View* view = pf::Director::get().getView();
    // Falls back to the main view when the director has none, so the frame height below can be
    // read either way.
    if (!view) view = &pf::View::main();
    // Devices exactly 480 pixels high get the banner a little lower and further left.
    pf::Vec2 position = view->getFrameSize().height == 480 ? at(0.07f, 0.16f) : at(0.1f, 0.18f);
    NendModule::createNADView(settings.nendBannerKey.c_str(), settings.nendBannerSpot.c_str(),
                              position);
    NendModule::resume();
    NendModule::showNADView();
}

// Called from init only when both ending flags are true. The button leads to ad3ButtonON.
void EscapeTitleScene::makeAd3() {
    addIf(this,
          makeButton(
              "titlebutton3.png", at(0.84f, 0.08f),
              [this](pf::Ref* sender) { ad3ButtonON(sender); }, kTagAfterStory),
          8, kTagAfterStory);
}

void EscapeTitleScene::sceneChange() {
    // Touch is switched off first, so the title layer takes no more touches while it is being
    // replaced.
    setTouchEnabled(false);
    // A duration of 0 is passed, unlike the 1 s given for the story scene in ad3ButtonON.
    if (pf::Scene* s = makeScene(SceneId::Splash)) pf::Director::get().replaceScene(s, 0);
    pf::Director::get().purgeCachedData();
}

void EscapeTitleScene::menuButtonOn1(pf::Ref* /*sender*/) {
    NendModule::hideNADView();
    pf::Audio::get().playEffect(kButtonSound);
    // A saved game is not overwritten straight away: the prompt opens and the music plays on,
    // since the player may still say no. Without a saved game the new one starts at once, and the
    // splash stops the music when it moves on.
    if (pf::Store::get().getBool(keys::kMember, false)) {
        addIf(this, TitlePopupLayer::create(), 12, kTagPopup);
    } else {
        sceneChange();
    }
}

// Does not look at the member flag. With no saved game the splash finds it false and starts a new
// one, so this button also works on an empty store.
void EscapeTitleScene::menuButtonOn2(pf::Ref* /*sender*/) {
    NendModule::hideNADView();
    pf::Audio::get().stopBackgroundMusic();
    pf::Audio::get().playEffect(kButtonSound);
    sceneChange();
}

void EscapeTitleScene::ad3ButtonON(pf::Ref* /*sender*/) {
    setTouchEnabled(false);
    pf::Audio::get().stopBackgroundMusic();
    pf::Audio::get().playEffect(kButtonSound);
    // The progress is set before the story scene is made, so the value is already in the store
    // while that scene is being built.
    pf::Store::get().setInt(keys::kStoryProgress, 4);
    if (pf::Scene* s = makeScene(SceneId::Novel)) pf::Director::get().replaceScene(s, 1.0f);
    pf::Director::get().purgeCachedData();
}

// --- house ads ----------------------------------------------------------------------------

// With no maker's server set, there are no house ads to ask for.
void EscapeTitleScene::makeEventAd1() {
    if (Settings::current().server.empty()) return;
    // The title goes along as the request's target and comes back as a plain Ref, which the
    // callback casts to the type it started as. The lambda captures nothing.
    pf::HttpClient::get().get(Settings::current().server + kAd1Picture, this,
                              [](pf::Ref* target, const pf::HttpResponse& response) {
                                  static_cast<EscapeTitleScene*>(target)->onHttpRequestCompleted(
                                      target, response);
                              });
}

void EscapeTitleScene::makeEventAd2() {
    if (Settings::current().server.empty()) return;
    pf::HttpClient::get().get(Settings::current().server + kAd2Picture, this,
                              [](pf::Ref* target, const pf::HttpResponse& response) {
                                  static_cast<EscapeTitleScene*>(target)->onHttpRequestCompleted2(
                                      target, response);
                              });
}

void EscapeTitleScene::onHttpRequestCompleted(pf::Ref* /*sender*/,
                                              const pf::HttpResponse& response) {
    // The two ads differ in tag, z order, place and handler alone: this one sits at 0.08 of the
    // width, the second at 0.2, both at 0.9 of the height.
    makeAdButton(response, "tollmeread1a.png", kTagAd1, 9, 0.08f,
                 &EscapeTitleScene::makeEventAd1On);
}

void EscapeTitleScene::onHttpRequestCompleted2(pf::Ref* /*sender*/,
                                               const pf::HttpResponse& response) {
    makeAdButton(response, "tollmeread2a.png", kTagAd2, 10, 0.2f,
                 &EscapeTitleScene::makeEventAd2On);
}

// The handler travels as a pointer to a member through the decoding callback and into the button,
// so both ads can share this one path from reply to tap.
void EscapeTitleScene::makeAdButton(const pf::HttpResponse& response, const char* name, int tag,
                                    int z, float x, void (EscapeTitleScene::*handler)(pf::Ref*)) {
    // A failed request ends here with a log line; there is no second try, and the title goes on
    // without that ad.
    if (!response.succeeded) {
        pf::log("画像データ取得失敗 %d %s", static_cast<int>(response.code),
                response.error.c_str());
        return;
    }
    // Decoded off the main thread; a body that is no picture, or one that would take too long
    // or too much memory, is logged there and gives no button.
    pf::PictureDecodes::get().decode(response.body.data(), response.body.size(), name, this,
                                     [tag, z, x, handler](pf::Ref* target, pf::Texture* texture) {
                                         // The texture is null when the decoding gave no picture,
                                         // and the title then stays as it is.
                                         if (texture)
                                             static_cast<EscapeTitleScene*>(target)->addAdButton(
                                                 texture, tag, z, x, handler);
                                     });
}

void EscapeTitleScene::addAdButton(pf::Texture* texture, int tag, int z, float x,
                                   void (EscapeTitleScene::*handler)(pf::Ref*)) {
    // Two sprites are made from the one texture because the item is given a separate node for its
    // normal and its selected state.
    pf::Sprite* normal = pf::Sprite::createWithTexture(texture);
    pf::Sprite* selected = pf::Sprite::createWithTexture(texture);
    pf::MenuItemSprite* item = pf::MenuItemSprite::create(
        normal, selected, [this, handler](pf::Ref* sender) { (this->*handler)(sender); });
    if (!item) return;
    // In a window of 320 by 480 the first ad lands at (25.6, 432) and the second at (64, 432).
    item->setPosition(at(x, 0.9f));
    item->setTag(tag);
    pf::Menu* menu = pf::Menu::create({item});
    if (!menu) return;
    menu->setPosition(0, 0);
    addChild(menu, z, tag);
}

void EscapeTitleScene::makeEventAd1On(pf::Ref* /*sender*/) {
    // The joined address is a temporary that lives until the end of this statement, so the pointer
    // is good for the length of the call and no longer.
    OriginalAndroidService::originalAd((Settings::current().server + kAd1Page).c_str());
}

void EscapeTitleScene::makeEventAd2On(pf::Ref* /*sender*/) {
    OriginalAndroidService::originalAd((Settings::current().server + kAd2Page).c_str());
}

// --- erase prompt -------------------------------------------------------------------------

TitlePopupLayer::~TitlePopupLayer() = default;

// Stacks the prompt by z: the dimmer at 1, the frame at 3, the two buttons at 4 and the text at 8.
// A part that cannot be made is left out, and init still succeeds.
bool TitlePopupLayer::init() {
    if (!pf::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchModeOneByOne();
    // Ahead of the title's own menus: nothing under the popup reacts while it is shown.
    setTouchPriority(pf::Menu::kPriority);

    if (pf::Sprite* dimmer = pf::Sprite::create("background0.png")) {
        dimmer->setPosition(at(0.5f, 0.5f));
        dimmer->setOpacity(200);
        addChild(dimmer, 1, kTagDimmer);
    }
    if (pf::Sprite* frame = pf::Sprite::create("popupbackground.png")) {
        frame->setPosition(at(0.5f, 0.6f));
        addChild(frame, 3, kTagFrame);
    }
    if (pf::Menu* ok = makeButton(
            "button_ok2.png", at(0.36f, 0.2f), [this](pf::Ref* sender) { menuOkOn(sender); },
            kTagOk)) {
        // The menu is added without a tag of its own; kTagOk sits on the item inside it.
        addChild(ok, 4);
    }
    if (pf::Menu* no = makeButton(
            "button_no2.png", at(0.64f, 0.2f), [this](pf::Ref* sender) { menuCloseOn(sender); },
            kTagNo)) {
        addChild(no, 4);
    }
    if (pf::Label* prompt = pf::Label::create("セーブデータを消去して、\n最初から始めますか？", "",
                                              scaledFontSize(14))) {
        prompt->setPosition(at(0.5f, 0.6f));
        addChild(prompt, 8, kTagPrompt);
    }
    return true;
}

bool TitlePopupLayer::onTouchBegan(const pf::Touch& /*touch*/) {
    // Claims touches that land beside the buttons too, so tapping the dimmed area neither closes
    // the prompt nor reaches the title.
    return true;
}
void TitlePopupLayer::onTouchEnded(const pf::Touch& /*touch*/) {}

void TitlePopupLayer::menuOkOn(pf::Ref* /*sender*/) {
    pf::Audio::get().stopBackgroundMusic();
    pf::Audio::get().playEffect(kButtonSound);
    // The title drops its last reference to us here; the rest touches no member.
    pf::RefPtr<TitlePopupLayer> keep(this);
    removeFromParent();
    // Must come before the post: the notification leads to the splash, which reads this flag in
    // its init. Were it still true, the saved game would be continued instead. The flag is the one
    // thing cleared here; the splash then runs UserFirstInit for the new game.
    pf::Store::get().setBool(keys::kMember, false);
    pf::NotificationCenter::get().post(kSceneChangeName);
}

// Leaves the member flag as it was and posts nothing, so the saved game remains and the title, its
// music still playing, is back in use.
void TitlePopupLayer::menuCloseOn(pf::Ref* /*sender*/) {
    pf::Audio::get().playEffect(kButtonSound);
    // Keeps the layer alive until this method returns, since leaving the parent may release the
    // last other reference while its own button is still calling it.
    pf::RefPtr<TitlePopupLayer> keep(this);
    removeFromParent();
}
