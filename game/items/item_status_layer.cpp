/*
 * Shows a popup for a gained or changed item and reports back by notification when the player
 * closes it. One observer per item key leads to makeItem(), which fills the picture and the text,
 * switches touch on and plays the chime. A touch that ends on the frame leads to returnLayer(),
 * which hides the layer and posts either the ordinary return or the follow-up event. The children
 * are made on first need and reused, and `followUp_` carries the choice of notification from
 * opening to closing. The layer does not make itself visible, so whoever posts the item
 * notification has to do that.
 */
#include "game/items/item_status_layer.h"

#include "game/ads/original_android_service.h"
#include "game/state/item_catalogue.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"

namespace {

// One row per popup; the picture and the line come from the item catalogue.
constexpr std::string_view kPopupKeys[] = {
    "item4_1",  "item4_2",  "item4_3",   "item4_3b",  "item4_3c",  "item4_3d", "item4_4",
    "item4_5",  "item4_6",  "item4_7",   "item4_7b",  "item4_8",   "item4_9",  "item4_9b",
    "item4_10", "item4_11", "item4_12",  "item4_12b", "item4_13",  "item4_14", "item4_15",
    "item4_16", "item4_17", "item4_17b", "item4_18",  "item4_18b", "item4_19", "item4_20",
    "item4_22", "item4_23", "item4_24",  "item4_24b", "item4_25"};

constexpr const char* kNotificationPrefix = notes::kMakeItemPrefix;
constexpr char kChime[] = "se_riddle103.mp3";
const std::string kFollowUpName = notes::makeEscapeEvent(ItemStatusLayer::kFollowUpEvent);
constexpr const char* kReturningName = notes::kReturning;
// Overlays ask before everything else in the scene, menus included.
constexpr int kOverlayPriority = -128;

pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width * fx, win.height * fy};
}

}  // namespace

ItemStatusLayer* ItemStatusLayer::create() {
    return pf::create<ItemStatusLayer>();
}

std::span<const std::string_view> ItemStatusLayer::popupKeys() {
    return kPopupKeys;
}

// The key must have at least the four characters of "item", since substr() throws when its start
// lies past the end.
std::string ItemStatusLayer::notificationFor(std::string_view key) {
    // "item4_12b" -> "4_12b"
    return std::string(kNotificationPrefix) + std::string(key.substr(4));
}

// Touch is given its priority and swallowing here but is not switched on; makeItem() does that, so
// an idle popup takes no touches.
bool ItemStatusLayer::init() {
    if (!pf::Layer::init()) return false;
    followUp_ = false;
    setTouchPriority(kOverlayPriority);
    setSwallowsTouches(true);

    for (std::string_view key : kPopupKeys) {
        // The captured key is a view of a string literal in kPopupKeys, so it stays valid however
        // late the notification comes.
        pf::NotificationCenter::get().addObserver(this, notificationFor(key),
                                                  [this, key](pf::Ref*) { makeItem(key); });
    }

    if (pf::Sprite* frame = pf::Sprite::create("itemframe1.png")) {
        frame->setPosition(at(0.5f, 0.55f));
        addChild(frame, 2, kFrameTag);
    }
    // Present but invisible: it only fixes the popup's extent.
    if (pf::Sprite* background = pf::Sprite::create("background0.png")) {
        background->setPosition(at(0.5f, 0.5f));
        background->setOpacity(0);
        addChild(background, 0, kBackgroundTag);
    }
    return true;
}

// The key is checked before anything is touched: on failure the layer does not start taking
// touches and keeps its former picture and text.
bool ItemStatusLayer::makeItem(std::string_view key) {
    const ItemEntry* item = ItemCatalogue::byKey(key);
    if (!item || item->acquisition.empty()) {
        pf::log("no popup for %.*s", int(key.size()), key.data());
        return false;
    }
    setTouchEnabled(true);

    const std::string picture = ItemCatalogue::picture(key);
    // From the second popup on, the same sprite gets a new texture, so its position and z order
    // are set just once. The label below works the same way.
    if (auto* sprite = dynamic_cast<pf::Sprite*>(getChildByTag(kPictureTag))) {
        sprite->setVisible(true);
        sprite->setTexture(picture);
    } else if (pf::Sprite* created = pf::Sprite::create(picture)) {
        created->setPosition(at(0.5f, 0.6f));
        addChild(created, 3, kPictureTag);
    }

    if (auto* label = dynamic_cast<pf::Label*>(getChildByTag(kMessageTag))) {
        label->setVisible(true);
        label->setString(item->acquisition);
    } else if (pf::Label* created =
                   pf::Label::create(item->acquisition, messageFont(), scaledFontSize(12))) {
        created->setPosition(at(0.5f, 0.35f));
        addChild(created, 4, kMessageTag);
    }

    pf::Audio::get().playEffect(kChime);
    // Only ever set here and cleared in returnLayer(), so another item's popup arriving before the
    // close does not lose the follow-up.
    if (key == kFollowUpKey) followUp_ = true;
    return true;
}

bool ItemStatusLayer::onTouchBegan(const pf::Touch&) {
    return true;
}

void ItemStatusLayer::onTouchEnded(const pf::Touch& touch) {
    const pf::Node* frame = getChildByTag(kFrameTag);
    // The frame's box is in this layer's coordinates, so the touch is converted to them before the
    // test.
    if (frame && frame->getBoundingBox().contains(convertToNodeSpace(touch.location))) {
        returnLayer();
    }
}

// Touch and visibility go off before the post. If an observer opens the next popup during the
// post, switching them off afterwards would shut that one too.
void ItemStatusLayer::returnLayer() {
    setTouchEnabled(false);
    setVisible(false);
    // Cleared before posting: the scene's answer may already open the next popup.
    const bool followUp = followUp_;
    followUp_ = false;
    pf::NotificationCenter::get().post(followUp ? kFollowUpName : kReturningName);
}
