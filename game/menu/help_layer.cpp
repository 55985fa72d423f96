// The help pages and their arrows.
#include "game/menu/help_layer.h"

#include "game/ads/original_android_service.h"
#include "game/menu/menu_button.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/label.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

// The same value as in MenuGame1Layer, which can be open underneath as this layer's parent.
constexpr int kOverlayPriority = -128;
// These values set the drawing order, not the order of the addChild calls: init adds the frame
// before the backdrop, yet the backdrop at 1 lies under the frame at 2.
constexpr int kZBackdrop = 1, kZFrame = 2, kZButtons = 6, kZCaption = 9, kZPicture = 10;

// A page stores a change to one arrow, not the state of both. The other arrow keeps what the page
// before it left, so the table only works when pages are turned one at a time.
struct HelpPage {
    const char* caption;
    const char* picture;
    int arrowTag;  // the one arrow this page changes
    bool arrowShown;
};
// Going forward, page 2 shows the left arrow and page 4 hides the right one; going back, page 3
// shows the right arrow again and page 1 hides the left. A jump from page 4 straight to page 1
// would leave both arrows hidden.
constexpr HelpPage kPages[] = {
    {"(1/"
     "4)\n特定の箇所をタップする事により、次の場面に進んだり、\nアイテムを手にいれる事ができます。",
     "helpImage1.png", HelpLayer::kTagPrevious, false},
    {"(2/"
     "4)\nアイテムを1回タップすると、アイテムを選択する事ができます。\n選択した状態で特定の箇所を"
     "タップする事により、\nアイテムを使用する事ができます。",
     "helpImage2.png", HelpLayer::kTagPrevious, true},
    {"(3/4)\nアイテムを2回タップすると、アイテムを拡大できます。\n拡大されたアイテムをタップする"
     "事により、\nアイテムを調べる事も出来ます。",
     "helpImage3.png", HelpLayer::kTagNext, true},
    {"(4/4)\nアイテムを拡大した状態で、\n他のアイテムを選びタップをすると、\nアイテムに対して別の"
     "アイテムを使う事ができます。",
     "helpImage4.png", HelpLayer::kTagNext, false},
};

// Turns fractions of the window into a position: in a window of 800 by 480, at(0.5f, 0.3f) gives
// (400, 144).
pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width * fx, win.height * fy};
}

}  // namespace

HelpLayer* HelpLayer::create() {
    return pf::create<HelpLayer>();
}

HelpLayer::~HelpLayer() = default;

// Builds page 1 by hand from kPages[0] instead of calling changeMessage, which only alters
// children that already exist. A picture that can't be created is left out and the layer still
// opens.
bool HelpLayer::init() {
    if (!pf::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchModeOneByOne();
    setTouchPriority(kOverlayPriority);

    if (pf::Sprite* frame = pf::Sprite::create("itemframe1.png")) {
        frame->setPosition(at(0.5f, 0.5f));
        addChild(frame, kZFrame, kTagFrame);
    }
    if (pf::Sprite* backdrop = pf::Sprite::create("background0.png")) {
        backdrop->setPosition(at(0.5f, 0.5f));
        addChild(backdrop, kZBackdrop, kTagBackdrop);
    }
    // Must agree with the kPages[0] caption and picture used below, since the arrows count on from
    // here.
    page_ = 1;
    menu::addButton(this, kZButtons,
                    {kTagClose, kTagClose, "menusubbutton5.png", 0.96f, 0.9f, 1, 0.5f},
                    [this] { menuCloseButtonOn(); });
    // The menu and its item share one tag, but only the menu is a direct child of this layer, so
    // changeMessage finds the menu and hides the whole button with it.
    if (pf::Menu* previous = menu::addButton(
            this, kZButtons,
            {kTagPrevious, kTagPrevious, "arrow_left2.png", 0.11f, 0.5f, 0.5f, 0.5f, 1.5f},
            [this] { menuNextLeftButtonON(); })) {
        // This is the arrow change of kPages[0], made here because init does not go through
        // changeMessage.
        previous->setVisible(false);
    }
    menu::addButton(this, kZButtons,
                    {kTagNext, kTagNext, "arrow_right2.png", 0.89f, 0.5f, 0.5f, 0.5f, 1.5f},
                    [this] { menuNextRightButtonON(); });

    // Below API level 19 the font file; the system font is drawn larger, so it gets a smaller size.
    const bool oldDevice = OriginalAndroidService::androidVersionCheck() < 19;
    const char* caption = kPages[0].caption;
    if (auto* label = dynamic_cast<pf::Label*>(getChildByTag(kTagCaption))) {
        label->setVisible(true);
        label->setString(caption);
    } else if (pf::Label* made = pf::Label::create(caption, oldDevice ? "fonts/ipamp.ttf" : "arial",
                                                   scaledFontSize(oldDevice ? 12 : 10))) {
        made->setPosition(at(0.5f, 0.3f));
        addChild(made, kZCaption, kTagCaption);
    }
    if (pf::Sprite* picture = pf::Sprite::create(kPages[0].picture)) {
        picture->setPosition(at(0.5f, 0.6f));
        addChild(picture, kZPicture, kTagPicture);
    }
    return true;
}

// Moves the number first and lets changeMessage draw from it. The range check is there, not here:
// a call on page 4 would make page_ 5 and leave the display as it was.
void HelpLayer::menuNextRightButtonON() {
    pf::Audio::get().playEffect("se_button2.mp3");
    ++page_;
    changeMessage();
}

void HelpLayer::menuNextLeftButtonON() {
    pf::Audio::get().playEffect("se_button2.mp3");
    --page_;
    changeMessage();
}

void HelpLayer::changeMessage() {
    if (page_ < 1 || page_ > 4) return;
    // page_ counts from 1 and the table from 0, so page 3 reads kPages[2].
    const HelpPage& page = kPages[page_ - 1];
    if (auto* label = dynamic_cast<pf::Label*>(getChildByTag(kTagCaption))) {
        label->setString(page.caption);
    }
    if (pf::Node* arrow = getChildByTag(page.arrowTag)) arrow->setVisible(page.arrowShown);
    if (auto* picture = dynamic_cast<pf::Sprite*>(getChildByTag(kTagPicture))) {
        // Only the texture is exchanged, so the sprite keeps the position and z it got in init.
        picture->setTexture(page.picture);
    }
}

void HelpLayer::menuCloseButtonOn() {
    setTouchEnabled(false);
    pf::Audio::get().playEffect("se_button.mp3");
    page_ = 1;
    // Removing the layer may release it: hold it until the end.
    pf::RefPtr<HelpLayer> keep(this);
    // The layer is taken out before the notification below, so whoever receives that finds the
    // help pages already gone.
    removeFromParentAndCleanup(true);
    // Only the first close after a new game: later ones come from the menu, still open below.
    pf::Store& store = pf::Store::get();
    // A missing key reads as false, which is what makes the first close count as the first. The
    // flag is stored before posting, so a receiver already reads it as true.
    if (!store.getBool(keys::kMember, false)) {
        store.setBool(keys::kMember, true);
        pf::NotificationCenter::get().post(notes::kReturning);
    }
}

bool HelpLayer::onTouchBegan(const pf::Touch&) {
    return true;
}

void HelpLayer::onTouchEnded(const pf::Touch&) {}
