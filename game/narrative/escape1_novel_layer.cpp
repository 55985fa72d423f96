// The message layer: which passage and page it shows, the closing page, and how it hands back
// to the scene. The page machinery itself (layouts, typing, the ready state) is PageText.
#include "game/narrative/escape1_novel_layer.h"

#include "game/content/coverage.h"
#include "game/narrative/passages.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

// Overlays ask before everything else in the scene, menus included.
constexpr int kOverlayPriority = -128;

constexpr int kZBackground = 0, kZPictures = 2, kZFrame = 3, kZPortrait = 4, kZLines = 5,
              kZSpeaker = 6, kZArrow = 7;

pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width * fx, win.height * fy};
}

}  // namespace

Escape1NovelLayer* Escape1NovelLayer::create() {
    return pf::create<Escape1NovelLayer>();
}

Escape1NovelLayer::Escape1NovelLayer()
    : pages_(*this, {kTagArrow, kZArrow, kTagPortrait, kZPortrait, kTagLine1, kZLines, kTagSpeaker,
                     kZSpeaker}) {}

// The platform drops the observer when the layer exits for good.
Escape1NovelLayer::~Escape1NovelLayer() = default;

bool Escape1NovelLayer::init() {
    if (!pf::Layer::init()) return false;
    pageIndex_ = 1;
    passageNumber_ = 0;
    pf::NotificationCenter::get().addObserver(this, notes::kNovelReturnMessage,
                                              [this](pf::Ref*) { returnMessage(); });
    setTouchPriority(kOverlayPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    if (pf::Sprite* frame = pf::Sprite::create("novelframe1.png")) {
        frame->setPosition(at(0.5f, 0.22f));
        addChild(frame, kZFrame, kTagFrame);
    }
    // Never seen: it only gives the layer its extent.
    if (pf::Sprite* background = pf::Sprite::create("background0.png")) {
        background->setPosition(at(0.5f, 0.5f));
        background->setOpacity(0);
        addChild(background, kZBackground, kTagBackground);
    }
    makeNovel();
    return true;
}

void Escape1NovelLayer::makeNovel() {
    passageNumber_ = pf::Store::get().getInt(keys::kMessageProgress, 0);
    const narrative::Passage* passage = narrative::findPassage(passageNumber_);
    if (!passage) {
        // Nothing to tell: an open layer would only keep every touch from the scene.
        pf::log("no passage %d", passageNumber_);
        returnLayer();
        return;
    }
    if (pageIndex_ <= int(passage->pages.size())) {
        if (pageIndex_ == 1 && !pages_.typing()) {
            coverage::note(coverage::Kind::Passage, {}, passageNumber_);
        }
        showPage(*passage);
    } else {
        coverage::note(coverage::Kind::PassageRead, {}, passageNumber_);
        closingPage(*passage);
    }
}

void Escape1NovelLayer::returnMessage() {
    setTouchEnabled(true);
    pages_.makeNovelClear();
    makeNovel();
}

void Escape1NovelLayer::showPage(const narrative::Passage& passage) {
    const narrative::Page& page = passage.pages[std::size_t(pageIndex_ - 1)];
    if (!page.centre.empty())
        pages_.setPicture(kTagCentre, kZPictures, page.centre, 0.5f, 0.5f, 0.5f);
    if (!page.left.empty()) pages_.setPicture(kTagLeft, kZPictures, page.left, 0.3f, 0.5f, 0.5f);
    if (!page.right.empty()) pages_.setPicture(kTagRight, kZPictures, page.right, 0.7f, 0.5f, 0.5f);
    // Again when a touch completes the page: the scene changes the view behind on each.
    if (!page.post.empty()) pf::NotificationCenter::get().post(page.post);

    if (!pages_.typing()) {
        if (!page.music.empty()) pf::Audio::get().playBackgroundMusic(page.music, true);
        pages_.setPortraitAndSpeaker(page.portrait, page.speaker);
    }
    pages_.makeMessage(page.text);
}

void Escape1NovelLayer::closingPage(const narrative::Passage& passage) {
    const narrative::Closing& closing = passage.closing;
    // Stopping releases the track before the next one starts.
    if (closing.stopMusic) pf::Audio::get().stopBackgroundMusic();
    if (!closing.music.empty()) pf::Audio::get().playBackgroundMusic(closing.music, true);
    pages_.makeNovelClear();
    pageIndex_ = 1;
    returnLayer();
}

void Escape1NovelLayer::returnLayer() {
    setTouchEnabled(false);
    setVisible(false);
    passageNumber_ = pf::Store::get().getInt(keys::kMessageProgress, 0);
    // The removal below may drop the last reference.
    pf::RefPtr<Escape1NovelLayer> keep(this);
    if (const narrative::Passage* passage = narrative::findPassage(passageNumber_)) {
        const narrative::Closing& closing = passage->closing;
        if (closing.story) pf::Store::get().setInt(keys::kStoryProgress, *closing.story);
        if (!closing.post.empty()) pf::NotificationCenter::get().post(closing.post);
    }
    removeFromParentAndCleanup(true);
}

// --- touch ---------------------------------------------------------------------------------

bool Escape1NovelLayer::onTouchBegan(const pf::Touch&) {
    return true;
}

void Escape1NovelLayer::onTouchEnded(const pf::Touch&) {
    switch (pages_.touchEnded()) {
        case narrative::PageText::Touch::NextPage:
            ++pageIndex_;
            makeNovel();
            break;
        case narrative::PageText::Touch::Complete:
            makeNovel();
            break;
        case narrative::PageText::Touch::Nothing:
            // The 0.3 s after a completed page.
            break;
    }
}
