// The message layer's page machinery: pictures and portrait, the two line layouts, the typing,
// completing and ready states, and the closing page.
#include "game/narrative/escape1_novel_layer.h"

#include <cstring>

#include "game/ads/original_android_service.h"
#include "game/narrative/original_animation.h"
#include "game/narrative/passages.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/action.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

// Overlays ask before everything else in the scene, menus included.
constexpr int kOverlayPriority = -128;
constexpr char kReadyTimer[] = "frameTochiAbleChenge";
// After a touch completes a page, the arrow waits this long.
constexpr float kCompletedDelay = 0.3f;

constexpr int kZBackground = 0, kZPictures = 2, kZFrame = 3, kZPortrait = 4, kZLines = 5,
              kZSpeaker = 6, kZArrow = 7;

pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width * fx, win.height * fy};
}

float fontSize() {
    return scaledFontSize(OriginalAnimation::kFontSize);
}

}  // namespace

Escape1NovelLayer* Escape1NovelLayer::create() {
    return pf::create<Escape1NovelLayer>();
}

// The platform drops the observer when the layer exits for good.
Escape1NovelLayer::~Escape1NovelLayer() = default;

bool Escape1NovelLayer::init() {
    if (!pf::Layer::init()) return false;
    pageIndex_ = 1;
    ready_ = narrowLines_ = typing_ = false;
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
        showPage(*passage);
    } else {
        closingPage(*passage);
    }
}

void Escape1NovelLayer::returnMessage() {
    setTouchEnabled(true);
    makeNovelClear();
    makeNovel();
}

void Escape1NovelLayer::showPage(const narrative::Passage& passage) {
    const narrative::Page& page = passage.pages[std::size_t(pageIndex_ - 1)];
    portrait_ = page.portrait.c_str();
    speaker_ = page.speaker.c_str();
    text_ = page.text.c_str();
    if (!page.centre.empty()) setPicture(kTagCentre, kZPictures, page.centre, 0.5f, 0.5f, 0.5f);
    if (!page.left.empty()) setPicture(kTagLeft, kZPictures, page.left, 0.3f, 0.5f, 0.5f);
    if (!page.right.empty()) setPicture(kTagRight, kZPictures, page.right, 0.7f, 0.5f, 0.5f);
    // Again when a touch completes the page: the scene changes the view behind on each.
    if (!page.post.empty()) pf::NotificationCenter::get().post(page.post);

    if (!typing_) {
        if (!page.music.empty()) pf::Audio::get().playBackgroundMusic(page.music, true);
        if (std::strcmp(portrait_, narrative::kToumei.data()) == 0) {
            makeChara(portrait_);
            narrowLines_ = false;
        } else if (*portrait_) {
            makeChara(portrait_);
            narrowLines_ = true;
        }
        setSpeaker(speaker_);
    }
    makeMessage(text_);
}

void Escape1NovelLayer::closingPage(const narrative::Passage& passage) {
    portrait_ = speaker_ = text_ = "";
    const narrative::Closing& closing = passage.closing;
    // Stopping releases the track before the next one starts.
    if (closing.stopMusic) pf::Audio::get().stopBackgroundMusic();
    if (!closing.music.empty()) pf::Audio::get().playBackgroundMusic(closing.music, true);
    makeNovelClear();
    pageIndex_ = 1;
    returnLayer();
}

void Escape1NovelLayer::returnLayer() {
    setTouchEnabled(false);
    setVisible(false);
    passageNumber_ = pf::Store::get().getInt(keys::kMessageProgress, 0);
    if (const narrative::Passage* passage = narrative::findPassage(passageNumber_)) {
        const narrative::Closing& closing = passage->closing;
        if (closing.story) pf::Store::get().setInt(keys::kStoryProgress, *closing.story);
        if (!closing.post.empty()) pf::NotificationCenter::get().post(closing.post);
    }
    if (getParent()) removeFromParentAndCleanup(true);
}

// --- pictures ------------------------------------------------------------------------------

void Escape1NovelLayer::setPicture(int tag, int z, const std::string& file, float x, float y,
                                   float anchorX) {
    // A slot keeps its first picture's rectangle: later pictures are drawn at that size.
    if (auto* existing = dynamic_cast<pf::Sprite*>(getChildByTag(tag))) {
        existing->setTexture(file);
        return;
    }
    pf::Sprite* sprite = pf::Sprite::create(file);
    if (!sprite) return;
    sprite->setAnchorPoint(pf::Vec2(anchorX, 0.5f));
    sprite->setPosition(at(x, y));
    addChild(sprite, z, tag);
}

void Escape1NovelLayer::makeChara(const char* file) {
    setPicture(kTagPortrait, kZPortrait, file, 0.56f, 0.48f, 0.0f);
}

void Escape1NovelLayer::setSpeaker(const char* name) {
    if (auto* label = dynamic_cast<pf::Label*>(getChildByTag(kTagSpeaker))) {
        label->setString(name);
        return;
    }
    pf::Label* label = pf::Label::create(name, messageFont(), fontSize());
    if (!label) return;
    label->setAnchorPoint(pf::Vec2(1, 0));
    label->setPosition(at(0.28f, 0.29f));
    addChild(label, kZSpeaker, kTagSpeaker);
}

pf::Label* Escape1NovelLayer::line(int k) {
    if (auto* label = dynamic_cast<pf::Label*>(getChildByTag(kTagLine1 + k - 1))) return label;
    pf::Label* label = pf::Label::create("", messageFont(), fontSize());
    if (!label) return nullptr;
    label->setAnchorPoint(pf::Vec2(0, 0));
    const pf::Vec2 first = at(0.2f, 0.23f);
    label->setPosition(first.x, first.y - 1.1f * fontSize() * float(k - 1));
    addChild(label, kZLines, kTagLine1 + k - 1);
    return label;
}

// --- text ----------------------------------------------------------------------------------

void Escape1NovelLayer::makeMessage(const char* text) {
    if (std::strstr(text, narrative::kBreak.data())) {
        pf::log("見つかった");
        textAnimationMessageEx1(text);
    } else {
        pf::log("見つからない");
        textAnimationMessage(text);
    }
}

void Escape1NovelLayer::textAnimationMessage(const char* text) {
    const std::size_t width =
        std::size_t(narrowLines_ ? narrative::kNarrowLine : narrative::kWideLine) * 3;
    const std::string all(text);
    std::string lines[3];
    int n = 0;
    // One, two or three lines of the width; longer texts show nothing (every passage fits).
    if (all.size() <= 3 * width) {
        n = all.size() <= width ? 1 : all.size() <= 2 * width ? 2 : 3;
        for (int k = 0; k < n; ++k) lines[k] = all.substr(std::size_t(k) * width, width);
    }
    showLines(lines, n);
}

void Escape1NovelLayer::textAnimationMessageEx1(const char* text) {
    const std::string_view all(text);
    const std::string_view mark = narrative::kBreak;
    std::string lines[3];
    const std::size_t first = all.find(mark);
    lines[0] = std::string(all.substr(0, first));
    const std::string_view rest = all.substr(first + mark.size());
    const std::size_t second = rest.find(mark);
    int n = 2;
    if (second == std::string_view::npos) {
        lines[1] = std::string(rest);
    } else {
        // Further markers stay in the last line as text.
        lines[1] = std::string(rest.substr(0, second));
        lines[2] = std::string(rest.substr(second + mark.size()));
        n = 3;
    }
    for (int k = 0; k < n; ++k) pf::log("段落テスト%d:%s", k + 1, lines[k].c_str());
    showLines(lines, n);
}

void Escape1NovelLayer::showLines(const std::string* lines, int n) {
    for (int k = 1; k <= n; ++k) {
        pf::Label* label = line(k);
        if (!label) continue;
        const std::string& text = lines[k - 1];
        if (!typing_) {
            pf::Animate* typing = OriginalAnimation::MessageAnimation(text.c_str());
            if (k == 1) {
                label->runAction(typing);
            } else {
                label->runAction(
                    pf::Sequence::create({pf::DelayTime::create(float(k - 1)), typing}));
            }
        } else {
            label->stopAllActions();
            // The frames replaced what the label drew; it renders its own string again.
            if (label->getString() == text) label->setString("");
            label->setString(text);
        }
    }
    if (n > 0) {
        if (!typing_) {
            scheduleOnce([this] { frameTochiAbleChenge(); }, float(n), kReadyTimer);
        } else {
            unschedule(kReadyTimer);
            scheduleOnce([this] { frameTochiAbleChenge(); }, kCompletedDelay, kReadyTimer);
        }
    }
    typing_ = !typing_;
}

void Escape1NovelLayer::textAnimationClear() {
    for (int k = 1; k <= 3; ++k) {
        auto* label = dynamic_cast<pf::Label*>(getChildByTag(kTagLine1 + k - 1));
        if (!label) continue;
        // A last line may still be typing when the page turns.
        label->stopAllActions();
        label->runAction(OriginalAnimation::MessageAnimation(""));
    }
}

void Escape1NovelLayer::makeNovelClear() {
    ready_ = false;
    if (pf::Node* arrow = getChildByTag(kTagArrow)) arrow->setVisible(false);
    narrowLines_ = false;
    textAnimationClear();
}

void Escape1NovelLayer::frameTochiAbleChenge() {
    ready_ = true;
    typing_ = false;
    if (pf::Node* arrow = getChildByTag(kTagArrow)) {
        arrow->setVisible(true);
        return;
    }
    pf::Sprite* arrow = pf::Sprite::create("novel_arrow.png");
    if (!arrow) return;
    arrow->setPosition(at(0.8f, 0.13f));
    arrow->runAction(OriginalAnimation::novelArrowAnimation());
    addChild(arrow, kZArrow, kTagArrow);
}

// --- touch ---------------------------------------------------------------------------------

bool Escape1NovelLayer::onTouchBegan(const pf::Touch&) {
    return true;
}

void Escape1NovelLayer::onTouchEnded(const pf::Touch&) {
    if (ready_) {
        ready_ = false;
        ++pageIndex_;
        if (pf::Node* arrow = getChildByTag(kTagArrow)) arrow->setVisible(false);
        narrowLines_ = false;
        textAnimationClear();
        makeNovel();
    } else if (typing_) {
        makeNovel();
    }
    // Else the 0.3 s after a completed page: nothing.
}
