// The item box: strip, pages, select / enlarge / put away, description, combinations, close.
#include "game/items/menu_game2_layer.h"

#include <string>

#include "game/ads/original_android_service.h"
#include "game/flow/scene_flow.h"
#include "game/state/game_service.h"
#include "game/state/item_catalogue.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/notification.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

constexpr char kStripFrame[] = "mainframe2.png";
constexpr char kCloseButton[] = "menusubbutton5.png";
constexpr char kPageButton[] = "menusubbutton6.png";
constexpr char kEnlargeFrame[] = "itemframe1.png";
// The enlarged slot's first picture when the box is opened again; it stays hidden.
constexpr char kBlankEnlarged[] = "item2_1.png";
constexpr char kItemSound[] = "se_button3.mp3";
constexpr char kCloseSound[] = "se_button.mp3";
// The box asks before everything else in the scene, menus included.
constexpr int kOverlayPriority = -128;
constexpr float kEnlargedScale = 1.2f;
constexpr float kItemScale = 0.4f;
constexpr float kPageSeconds = 0.2f;
// One delayed close at a time: a later item event replaces an earlier one's.
constexpr char kFollowUpTimer[] = "itemEventFollowUp";

constexpr int kZStripFrame = 2, kZScroll = 3, kZItem = 4, kZButtons = 6, kZEnlargeFrame = 7;
constexpr int kZEnlarged = 9, kZHandleSpots = 11, kZDescription = 12, kZSpotsAway = 0;

pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width * fx, win.height * fy};
}

// Falls back to a default size when the frame sprite could not be made. The strip's layout and its
// paging both depend on this size.
pf::Size stripFrameSize(const pf::Node* layer) {
    const pf::Node* frame = layer->getChildByTag(MenuGame2Layer::kStripFrameTag);
    return frame ? frame->getContentSize() : pf::Size();
}

// A button alone in a menu at the origin; the menu and the button share the tag.
pf::Menu* soloButton(const char* picture, pf::Vec2 where, int tag,
                     pf::MenuItem::Callback callback) {
    pf::MenuItemImage* item = pf::MenuItemImage::create(picture, picture, std::move(callback));
    if (!item) return nullptr;
    // Anchored at the middle of its right edge, so `where` gives the button's right end and a
    // wider picture grows to the left.
    item->setAnchorPoint(pf::Vec2(1, 0.5f));
    item->setPosition(where);
    item->setTag(tag);
    pf::Menu* menu = pf::Menu::create({item});
    if (menu) menu->setPosition(0, 0);
    return menu;
}

}  // namespace

MenuGame2Layer* MenuGame2Layer::create() {
    return pf::create<MenuGame2Layer>();
}

bool MenuGame2Layer::init() {
    if (!pf::Layer::init()) return false;
    pf::NotificationCenter::get().addObserver(this, notes::kItemBoxReturnLayer,
                                              [this](pf::Ref*) { returnLayer(); });
    setTouchModeOneByOne();
    setTouchPriority(kOverlayPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // The frame has to be added before makeStrip(), which takes its measurements from this child.
    if (pf::Sprite* frame = pf::Sprite::create(kStripFrame)) {
        frame->setPosition(at(0.5f, 0.17f));
        addChild(frame, kZStripFrame, kStripFrameTag);
    }
    // `state_` is what the next tap on the same item does: 1 selects it, 2 enlarges it, 3 puts it
    // away.
    state_ = 1;
    selectedTag_ = 0;
    enlargedTag_ = 0;
    page_ = 1;
    enlargedShown_ = false;
    // Must run before makeButtons(), which decides on the page button by `pageCount_`.
    readCount();
    makeStrip();
    makeButtons();
    return true;
}

void MenuGame2Layer::readCount() {
    const int count = pf::Store::get().getInt(keys::kItemBoxCount, 0);
    pf::log("itemBoxCount:%d", count);
    pageCount_ = itembox::pageCount(count);
    pf::log("itemPageCountMax:%d", pageCount_);
}

// Builds a fresh container from the stored slots on each opening. The first time it is wrapped in
// a new scroll view; later it replaces the container of the existing one.
void MenuGame2Layer::makeStrip() {
    const pf::Size frame = stripFrameSize(this);
    const pf::Size win = pf::Director::get().getWinSize();
    // Only a container: both colours are fully transparent.
    pf::LayerGradient* container =
        pf::LayerGradient::create({170, 250, 120, 0}, {70, 145, 15, 0}, pf::Vec2(0, 1));
    if (!container) return;
    container->setContentSize(pf::Size(frame.width * 3, frame.height));
    container->setPosition(0, 0);
    container->setTag(kContainerTag);

    pf::Store& store = pf::Store::get();
    const int count = store.getInt(keys::kItemBoxCount, 0);
    // Slots are numbered from 1. With a count of 0 the loop does not run and the strip is an empty
    // container.
    for (int i = 1; i <= count; ++i) {
        const std::string key = store.getString(keys::itemBoxSlot(i), keys::kEmptySlot);
        const std::string picture = ItemCatalogue::picture(key);
        // Two tags per item: the button's tag is what a tap reports to menuItemButtonON(), while
        // the entry tag marks the menu inside the container.
        const int buttonTag = GameService::itemTag2ChangeService(key);
        const int entryTag = GameService::itemTagChangeService(key);
        pf::log("%d", buttonTag);
        pf::log("%d", entryTag);
        pf::MenuItemImage* button = pf::MenuItemImage::create(
            picture, picture, [this](pf::Ref* sender) { menuItemButtonON(sender); });
        if (!button) continue;
        button->setTag(buttonTag);
        button->setScale(kItemScale);
        button->setPosition(0, 0);
        pf::Menu* menu = pf::Menu::create({button});
        if (!menu) continue;
        // Spaced by window width, not frame width: item 1 sits at 0.12, item 5 at 0.72 and item 6
        // at 0.87 of the window.
        menu->setPosition(win.width * (0.12f + 0.15f * float(i - 1)), 0.5f * frame.height);
        container->addChild(menu, kZItem, entryTag);
    }

    if (auto* scroll = dynamic_cast<pf::ScrollView*>(getChildByTag(kScrollTag))) {
        scroll->setContainer(container);
        return;
    }
    pf::ScrollView* scroll =
        pf::ScrollView::create(pf::Size(frame.width * 0.85f, frame.height), container);
    if (!scroll) return;
    scroll->setDirectionHorizontal();
    scroll->setBounceable(false);
    scroll->setPosition(at(0.05f, 0.02f));
    scroll->setContentOffset(pf::Vec2(0, 0));
    addChild(scroll, kZScroll, kScrollTag);
}

void MenuGame2Layer::makeButtons() {
    // Opened again: the buttons are made anew for the new page count.
    removeChildByTag(kCloseTag);
    removeChildByTag(kPageTag);
    const bool paged = pageCount_ > 1;
    // With a page button above it the close button moves down from 0.15 to 0.1 of the height.
    if (pf::Menu* close = soloButton(kCloseButton, at(0.93f, paged ? 0.1f : 0.15f), kCloseTag,
                                     [this](pf::Ref*) { menuCloseButtonOn(); })) {
        addChild(close, kZButtons, kCloseTag);
    }
    // Any page button from an earlier opening was removed above, so a box that shrank to one page
    // is left without one.
    if (!paged) return;
    if (pf::Menu* next = soloButton(kPageButton, at(0.947f, 0.24f), kPageTag,
                                    [this](pf::Ref*) { menuNextItemButtonON(); })) {
        addChild(next, kZButtons, kPageTag);
    }
}

// The table gives the offset in frame widths: 0.85 with a frame 600 wide scrolls to 600 × 0.85 =
// 510. `page_` is the input for the next press, so it has to follow each turn.
void MenuGame2Layer::menuNextItemButtonON() {
    const itembox::PageTurn turn = itembox::nextPage(page_, pageCount_);
    page_ = turn.page;
    if (auto* scroll = dynamic_cast<pf::ScrollView*>(getChildByTag(kScrollTag))) {
        const float x = turn.offsetOfFrameWidth * stripFrameSize(this).width;
        scroll->setContentOffset(pf::Vec2(x, 0), kPageSeconds);
    }
}

void MenuGame2Layer::setChildShown(int tag, bool shown) {
    if (pf::Node* child = getChildByTag(tag)) child->setVisible(shown);
}

// Repeated taps on one item go round: select, enlarge, put away. Tapping a different item starts
// again at select, whatever the state was.
void MenuGame2Layer::menuItemButtonON(pf::Ref* sender) {
    const auto* node = dynamic_cast<pf::Node*>(sender);
    if (!node) return;
    const int tag = node->getTag();
    pf::Audio::get().playEffect(kItemSound);
    pf::log("itemMenutag：%d", tag);
    pf::log("itemMenutagです：%d", tag - 200);
    const std::string key = GameService::itemTagChangeKeyService(tag);

    // Only the description goes. An enlarged picture stays up with its `enlargedTag_`, so the
    // player can enlarge one item, select a second and then tap the picture to combine them;
    // combine() receives both tags.
    if (tag != selectedTag_) {
        state_ = 1;
        setChildShown(kDescriptionTag, false);
    }
    switch (state_) {
        case 1:
            // Stored before the post, so an observer that reads the selected item finds the new
            // one.
            pf::Store::get().setString(keys::kSelectItem, key);
            pf::NotificationCenter::get().post(notes::kItemSelectedFrame);
            selectedTag_ = tag;
            state_ = 2;
            break;
        case 2:
            enlarge(tag);
            break;
        default:
            putAway();
            break;
    }
}

// Reuses the one sprite of the enlarged slot, or makes it on first use. It leaves the visibility
// of an existing sprite alone, so callers set that themselves; null means that the sprite could
// not be made.
pf::Sprite* MenuGame2Layer::enlargedPicture(const char* file) {
    if (auto* picture = dynamic_cast<pf::Sprite*>(getChildByTag(kEnlargedTag))) {
        picture->setTexture(file);
        picture->setScale(kEnlargedScale);
        return picture;
    }
    pf::Sprite* picture = pf::Sprite::create(file);
    if (!picture) return nullptr;
    picture->setPosition(at(0.5f, 0.73f));
    picture->setScale(kEnlargedScale);
    addChild(picture, kZEnlarged, kEnlargedTag);
    return picture;
}

// Reached only by a second tap on the selected item, so `tag` equals `selectedTag_`, and
// makeMessage(), which reads that field, describes the item just enlarged.
void MenuGame2Layer::enlarge(int tag) {
    if (pf::Node* frame = getChildByTag(kEnlargeFrameTag)) {
        frame->setVisible(true);
    } else if (pf::Sprite* made = pf::Sprite::create(kEnlargeFrame)) {
        made->setPosition(at(0.5f, 0.65f));
        addChild(made, kZEnlargeFrame, kEnlargeFrameTag);
    }
    enlargedTag_ = tag;
    const std::string file = GameService::itemTagChangeImageFileService(tag);
    if (pf::Sprite* picture = enlargedPicture(file.c_str())) picture->setVisible(true);
    makeMessage();
    state_ = 3;
    enlargedShown_ = true;
    // Called for other items too, with false, so that spots left over from the handle do not stay
    // active over another picture.
    showHandleSpots(tag == itembox::kHandle);
}

// Spots are made the first time they are shown; hiding them before that does nothing. In an 854 ×
// 480 window each is about 68 × 72 points.
void MenuGame2Layer::showHandleSpots(bool shown) {
    const pf::Size win = pf::Director::get().getWinSize();
    const struct {
        int tag;
        float x, y;
    } spots[] = {{itembox::kHandleSpotLeft, 0.4f, 0.65f}, {itembox::kHandleSpotRight, 0.6f, 0.75f}};
    for (const auto& spot : spots) {
        pf::Node* node = getChildByTag(spot.tag);
        if (!node && shown) {
            pf::Sprite* made =
                pf::Sprite::createBlank(pf::Rect(0, 0, win.width * 0.08f, win.height * 0.15f));
            if (!made) continue;
            // Zero opacity keeps the spot unseen while isVisible() stays true, and that is the
            // test spotUnder() relies on. Hiding it with setVisible(false) would switch it off.
            made->setOpacity(0);
            made->setPosition(at(spot.x, spot.y));
            addChild(made, kZHandleSpots, spot.tag);
            continue;
        }
        if (!node) continue;
        node->setVisible(shown);
        node->setLocalZOrder(shown ? kZHandleSpots : kZSpotsAway);
    }
}

// `enlargedTag_` keeps its old value; it has no effect while the picture is hidden, because
// onTouchBegan() stops before combine() in that case.
void MenuGame2Layer::putAway() {
    if (enlargedTag_ == itembox::kHandle) showHandleSpots(false);
    setChildShown(kDescriptionTag, false);
    setChildShown(kEnlargeFrameTag, false);
    setChildShown(kEnlargedTag, false);
    pf::NotificationCenter::get().post(notes::kItemSelectedFrameOff);
    pf::Store::get().setString(keys::kSelectItem, keys::kNoSelection);
    selectedTag_ = 0;
    state_ = 1;
    enlargedShown_ = false;
}

// A tag without a catalogue entry gives an empty text, which also wipes the previous item's
// description from a reused label.
void MenuGame2Layer::makeMessage() {
    pf::log("選択しているタグ%d", selectedTag_);
    const ItemEntry* item = ItemCatalogue::byButtonTag(selectedTag_);
    const std::string_view text = item ? item->description : std::string_view();
    if (auto* label = dynamic_cast<pf::Label*>(getChildByTag(kDescriptionTag))) {
        label->setVisible(true);
        label->setString(text);
    } else if (pf::Label* made = pf::Label::create(text, messageFont(), scaledFontSize(12))) {
        made->setPosition(at(0.5f, 0.42f));
        addChild(made, kZDescription, kDescriptionTag);
    }
}

// Returns the tag of the spot hit, or 0 for neither, which is the form that Tap::spot expects.
// Left is tested first.
int MenuGame2Layer::spotUnder(pf::Vec2 point) const {
    for (int tag : {itembox::kHandleSpotLeft, itembox::kHandleSpotRight}) {
        const pf::Node* spot = getChildByTag(tag);
        // A spot put away no longer answers.
        if (spot && spot->isVisible() && spot->getBoundingBox().contains(point)) return tag;
    }
    return 0;
}

// Returns true on every path, so no touch goes on to the scene below. The work is done on touch
// down: either the box closes or the tap on the enlarged picture is tried as a combination.
bool MenuGame2Layer::onTouchBegan(const pf::Touch& touch) {
    const pf::Vec2 point = convertToNodeSpace(touch.location);
    const pf::Node* strip = getChildByTag(kStripFrameTag);
    // An item is selected but nothing is enlarged: a tap outside the strip closes the box. If
    // another item's picture is still up, `enlargedShown_` prevents this, so that the picture can
    // be tapped.
    if (state_ == 2 && !enlargedShown_ && !(strip && strip->getBoundingBox().contains(point))) {
        pf::log(getChildByTag(kEnlargeFrameTag) ? "おされてるよ1" : "おされてるよ2");
        menuCloseButtonOn();
        return true;
    }
    // A picture put away is gone for the player: taps where it was do nothing.
    const pf::Node* picture = getChildByTag(kEnlargedTag);
    if (!picture || !picture->isVisible() || !picture->getBoundingBox().contains(point)) {
        return true;
    }
    const itembox::Result result = itembox::combine({selectedTag_, enlargedTag_, spotUnder(point)});
    // Taken over before the outcomes run, so whatever they call already sees the new selection.
    selectedTag_ = result.selected;
    for (const itembox::Outcome* outcome : result.outcomes) runOutcome(*outcome);
    return true;
}

// Runs one result of combine(). The picture changes at once; for an outcome with a follow-up,
// closing the box and posting the event wait for the row's delay, so the new picture is seen
// first.
void MenuGame2Layer::runOutcome(const itembox::Outcome& row) {
    if (row.closeUp) {
        makeEscapeEventRiddleL1();
        return;
    }
    const bool followUp = !row.notification.empty();
    if (row.hidesHandleSpots) showHandleSpots(false);
    if (followUp) pf::NotificationCenter::get().post(notes::kItemSelectedFrameOff);
    if (row.sound) pf::Audio::get().playEffect(row.sound);
    // Reading rejects an outcome with neither picture nor close-up, and the close-up has returned
    // above, so `picture` is not null here.
    if (pf::Sprite* picture = enlargedPicture(row.picture)) picture->setVisible(true);
    setChildShown(kDescriptionTag, false);
    if (!followUp) return;
    scheduleOnce(
        [this, name = row.notification] {
            pf::RefPtr<MenuGame2Layer> keep(this);  // closing takes the box off the scene
            // Closing posts the ordinary return first, and the story event follows. In the
            // opposite order the return notice would arrive after the event had already been
            // posted.
            menuCloseButtonOn();
            pf::NotificationCenter::get().post(name);
        },
        row.delay, kFollowUpTimer);
}

// makeScene() may give null, and then the tap has no effect. The close-up is pushed, so the
// current scene stays beneath it on the stack.
void MenuGame2Layer::makeEscapeEventRiddleL1() {
    if (pf::Scene* closeUp = makeScene(SceneId::CloseUp)) {
        pf::Director::get().pushScene(closeUp, 1.0f);
    }
}

void MenuGame2Layer::menuCloseButtonOn() {
    // Leaving the parent may drop the last reference to this layer, and the lines below still use
    // its members; `keep` holds it until the end.
    pf::RefPtr<MenuGame2Layer> keep(this);
    removeFromParentAndCleanup(true);
    setTouchEnabled(false);
    setChildShown(kDescriptionTag, false);
    setChildShown(kEnlargeFrameTag, false);
    setChildShown(kEnlargedTag, false);
    // Only the box's own selection is reset. Unlike putAway(), closing leaves the stored selected
    // item as it is, so an item chosen in the box stays chosen after it.
    selectedTag_ = 0;
    state_ = 1;
    enlargedShown_ = false;
    pf::Audio::get().playEffect(kCloseSound);
    pf::NotificationCenter::get().post(notes::kReturning);
    setVisible(false);
}

// Readies the same object for another opening, where init() does not run again. Count, strip and
// buttons are rebuilt because the stored items may have changed since. It does not undo the
// setVisible(false) from closing.
void MenuGame2Layer::returnLayer() {
    setTouchPriority(kOverlayPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    readCount();
    // The new strip starts at its first page.
    page_ = 1;
    makeStrip();
    // Creates the slot's sprite if nothing was enlarged before. It has to end up hidden, or
    // onTouchBegan() would take taps on it for combinations.
    if (pf::Sprite* picture = enlargedPicture(kBlankEnlarged)) picture->setVisible(false);
    makeButtons();
}
