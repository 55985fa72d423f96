// The shared page machinery: layouts, typing and the ready state.
#include "game/narrative/page_text.h"

#include "game/ads/original_android_service.h"
#include "game/narrative/original_animation.h"
#include "platform/action.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace narrative {

namespace {

// Both delays in showLines use this one key, so completing a page can cancel the typing timer
// before it sets the shorter one.
constexpr char kReadyTimer[] = "frameTochiAbleChenge";
// After a touch completes a page, the arrow waits this long.
constexpr float kCompletedDelay = 0.3f;

pf::Vec2 at(float fx, float fy) {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width * fx, win.height * fy};
}

// MessageAnimation renders its texture with the same font and size, so the typed frames match what
// the label draws itself.
float fontSize() {
    return scaledFontSize(OriginalAnimation::kFontSize);
}

}  // namespace

// Call this before makeMessage, which reads narrowLines_ to split the text. Since makeNovelClear
// resets that flag, a next page with an empty portrait gets wide lines although the earlier
// picture stays up.
void PageText::setPortraitAndSpeaker(std::string_view portrait, std::string_view speaker) {
    if (portrait == kBlankPicture) {
        setPicture(children_.portraitTag, children_.portraitZ, portrait, 0.56f, 0.48f, 0);
        narrowLines_ = false;
    } else if (!portrait.empty()) {
        setPicture(children_.portraitTag, children_.portraitZ, portrait, 0.56f, 0.48f, 0);
        narrowLines_ = true;
    }
    setSpeaker(speaker);
}

// The z order, position and anchor count only when the slot is first filled; later calls with the
// same tag return the existing sprite.
pf::Sprite* PageText::setPicture(int tag, int z, std::string_view file, float fx, float fy,
                                 float anchorX) {
    if (auto* existing = dynamic_cast<pf::Sprite*>(layer_.getChildByTag(tag))) {
        existing->setTexture(file);
        return existing;
    }
    pf::Sprite* sprite = pf::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(pf::Vec2(anchorX, 0.5f));
    sprite->setPosition(at(fx, fy));
    layer_.addChild(sprite, z, tag);
    return sprite;
}

void PageText::setSpeaker(std::string_view name) {
    if (auto* label = dynamic_cast<pf::Label*>(layer_.getChildByTag(children_.speakerTag))) {
        label->setString(name);
        return;
    }
    pf::Label* label = pf::Label::create(name, messageFont(), fontSize());
    if (!label) return;
    label->setAnchorPoint(pf::Vec2(1, 0));
    label->setPosition(at(0.28f, 0.29f));
    layer_.addChild(label, children_.speakerZ, children_.speakerTag);
}

pf::Label* PageText::line(int k) {
    const int tag = children_.firstLineTag + k - 1;
    if (auto* label = dynamic_cast<pf::Label*>(layer_.getChildByTag(tag))) return label;
    pf::Label* label = pf::Label::create("", messageFont(), fontSize());
    if (!label) return nullptr;
    label->setAnchorPoint(pf::Vec2(0, 0));
    const pf::Vec2 first = at(0.2f, 0.23f);
    label->setPosition(first.x, first.y - 1.1f * fontSize() * float(k - 1));
    layer_.addChild(label, children_.linesZ, tag);
    return label;
}

// To complete a page, call this again with the same text: showLines decides from typing_ whether
// to type or complete.
void PageText::makeMessage(const std::string& text) {
    if (text.find(kPageBreak) != std::string::npos) {
        pf::log("見つかった");
        textAnimationMessageEx1(text);
    } else {
        pf::log("見つからない");
        textAnimationMessage(text);
    }
}

void PageText::textAnimationMessage(const std::string& text) {
    // The width is in bytes, three per character: 66, or 48 in narrow lines. A 100-byte text in
    // wide lines splits into 66 and 34 bytes. The text must be all three-byte characters, or a cut
    // could fall inside one.
    const std::size_t width = std::size_t(narrowLines_ ? kPageNarrowLine : kPageWideLine) * 3;
    std::string lines[3];
    int n = 0;
    // One, two or three lines of the width; a longer text shows nothing (none is shipped).
    if (text.size() <= 3 * width) {
        n = text.size() <= width ? 1 : text.size() <= 2 * width ? 2 : 3;
        for (int k = 0; k < n; ++k) lines[k] = text.substr(std::size_t(k) * width, width);
    }
    showLines(lines, n);
}

// The text must hold at least one marker, which makeMessage has checked. Line width plays no part
// here: "a[r]b[r]c[r]d" gives "a", "b" and "c[r]d".
void PageText::textAnimationMessageEx1(const std::string& text) {
    const std::string_view all(text);
    std::string lines[3];
    const std::size_t first = all.find(kPageBreak);
    lines[0] = std::string(all.substr(0, first));
    const std::string_view rest = all.substr(first + kPageBreak.size());
    const std::size_t second = rest.find(kPageBreak);
    int n = 2;
    if (second == std::string_view::npos) {
        lines[1] = std::string(rest);
    } else {
        // Further markers stay in the last line as text.
        lines[1] = std::string(rest.substr(0, second));
        lines[2] = std::string(rest.substr(second + kPageBreak.size()));
        n = 3;
    }
    for (int k = 0; k < n; ++k) pf::log("段落テスト%d:%s", k + 1, lines[k].c_str());
    showLines(lines, n);
}

void PageText::showLines(const std::string* lines, int n) {
    for (int k = 1; k <= n; ++k) {
        pf::Label* label = line(k);
        if (!label) continue;
        const std::string& text = lines[k - 1];
        if (!typing_) {
            pf::Animate* typing = OriginalAnimation::MessageAnimation(text.c_str());
            if (k == 1) {
                label->runAction(typing);
            } else {
                // Line k starts k - 1 seconds in. A 22-character line has 23 frames of 0.05 s,
                // 1.15 s in all, so it is still typing when the next one starts.
                label->runAction(
                    pf::Sequence::create({pf::DelayTime::create(float(k - 1)), typing}));
            }
        } else {
            // Also drops a delayed line that has not started, which would otherwise type over the
            // completed text.
            label->stopAllActions();
            // The frames replaced what the label drew; it renders its own string again.
            if (label->getString() == text) label->setString("");
            label->setString(text);
        }
    }
    if (n > 0) {
        if (!typing_) {
            layer_.scheduleOnce([this] { frameTochiAbleChenge(); }, float(n), kReadyTimer);
        } else {
            layer_.unschedule(kReadyTimer);
            layer_.scheduleOnce([this] { frameTochiAbleChenge(); }, kCompletedDelay, kReadyTimer);
        }
    }
    typing_ = !typing_;
}

void PageText::textAnimationClear() {
    for (int k = 1; k <= 3; ++k) {
        auto* label =
            dynamic_cast<pf::Label*>(layer_.getChildByTag(children_.firstLineTag + k - 1));
        if (!label) continue;
        // A last line may still be typing when the page turns.
        label->stopAllActions();
        // For an empty text MessageAnimation builds a single frame of zero width.
        label->runAction(OriginalAnimation::MessageAnimation(""));
    }
}

void PageText::makeNovelClear() {
    ready_ = false;
    if (pf::Node* arrow = layer_.getChildByTag(children_.arrowTag)) arrow->setVisible(false);
    narrowLines_ = false;
    textAnimationClear();
}

// Runs from the timer, with or without a second touch. Clearing typing_ matters when the page
// typed to its end untouched: showLines left it set, and the next makeMessage would complete
// instead of type.
void PageText::frameTochiAbleChenge() {
    ready_ = true;
    typing_ = false;
    if (pf::Node* arrow = layer_.getChildByTag(children_.arrowTag)) {
        arrow->setVisible(true);
        return;
    }
    pf::Sprite* arrow = pf::Sprite::create("novel_arrow.png");
    if (!arrow) return;
    arrow->setPosition(at(0.8f, 0.13f));
    arrow->runAction(OriginalAnimation::novelArrowAnimation());
    layer_.addChild(arrow, children_.arrowZ, children_.arrowTag);
}

// On Complete nothing has changed yet; the caller has to pass the page's text to makeMessage
// again. After that call both flags are clear until the timer fires, which gives Nothing.
PageText::Touch PageText::touchEnded() {
    if (ready_) {
        makeNovelClear();
        return Touch::NextPage;
    }
    return typing_ ? Touch::Complete : Touch::Nothing;
}

}  // namespace narrative
