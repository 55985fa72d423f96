// The system menu's panel and buttons.
#include "game/menu/menu_game1_layer.h"

#include <string>

#include "game/ads/ad_modules.h"
#include "game/ads/original_android_service.h"
#include "game/menu/help_layer.h"
#include "game/menu/menu_button.h"
#include "game/settings/settings.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"

namespace {

constexpr int kOverlayPriority = -128;
// Both stay below kZHelpLayer, 7, so the help pages opened from here cover the panel and its
// buttons.
constexpr int kZPanel = 4, kZButtons = 5;
constexpr char kButtonSound[] = "se_button.mp3";

}  // namespace

MenuGame1Layer* MenuGame1Layer::create() {
    return pf::create<MenuGame1Layer>();
}

MenuGame1Layer::~MenuGame1Layer() = default;

// A panel picture that fails to load is skipped, and the buttons are still added, because they are
// children of the layer and not of the panel.
bool MenuGame1Layer::init() {
    if (!pf::Layer::init()) return false;
    setTouchPriority(kOverlayPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    pf::Audio::get().preloadEffect(kButtonSound);

    if (pf::Sprite* panel = pf::Sprite::create("mainframe1.png")) {
        const pf::Size win = pf::Director::get().getWinSize();
        panel->setPosition(0.9f * win.width, 0.52f * win.height);
        addChild(panel, kZPanel, kTagPanel);
    }
    // The tag goes to the menu item; the menu around it has none (-1). Anchor x 1 puts the right
    // edge of the picture at 0.965 of the width, so this button and the next two line up on the
    // right whatever their widths.
    menu::addButton(this, kZButtons, {kTagTitle, -1, "menusubbutton1.png", 0.965f, 0.75f, 1, 0.5f},
                    [this] { subMenuButtonOn1(); });
    menu::addButton(this, kZButtons, {kTagHelp, -1, "menusubbutton3.png", 0.965f, 0.61f, 1, 0.5f},
                    [this] { subMenuButtonOn2(); });
    menu::addButton(this, kZButtons, {kTagHint, -1, "menusubbutton2.png", 0.965f, 0.47f, 1, 0.5f},
                    [this] { subMenuButtonOn3(); });
    // With no anchor given the default 0.5 applies, so this one is centred on its point, at the
    // same 0.9 of the width as the panel.
    menu::addButton(this, kZButtons, {kTagClose, -1, "menusubbutton5.png", 0.9f, 0.15f},
                    [this] { subMenuButtonOn6(); });

    IMobileModule::show(Settings::current().imobileSpotMenu.c_str());
    return true;
}

// The shared way out for the title and close buttons, which differ only in the notification they
// pass.
void MenuGame1Layer::leave(const char* notification) {
    // Removing the layer may release it: hold it until the end.
    pf::RefPtr<MenuGame1Layer> keep(this);
    removeFromParentAndCleanup(true);
    setTouchEnabled(false);
    pf::Audio::get().playEffect(kButtonSound);
    // Posted last, so a receiver finds this menu already off its parent.
    pf::NotificationCenter::get().post(notification);
}

void MenuGame1Layer::subMenuButtonOn1() {
    leave(notes::kGameSceneChange);
}

// The help layer becomes a child of this menu, which stays open below it: closing help comes back
// here, while removing the menu would take the help pages along.
void MenuGame1Layer::subMenuButtonOn2() {
    if (HelpLayer* help = HelpLayer::create()) addChild(help, kZHelpLayer, kTagHelpLayer);
}

void MenuGame1Layer::subMenuButtonOn3() {
    // The hint page is on the maker's server; with none set there is nothing to open.
    if (Settings::current().server.empty()) {
        pf::log("no server set: no hint page");
        return;
    }
    // kHintPath starts with a slash, so the server setting is joined as it stands and should not
    // end in one.
    const std::string url = Settings::current().server + kHintPath;
    OriginalAndroidService::originalAd(url.c_str());
}

// Posts the same notification as the first close of the help pages.
void MenuGame1Layer::subMenuButtonOn6() {
    leave(notes::kReturning);
}

bool MenuGame1Layer::onTouchBegan(const pf::Touch&) {
    return true;
}

void MenuGame1Layer::onTouchEnded(const pf::Touch&) {}
