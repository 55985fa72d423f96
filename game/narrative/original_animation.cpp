// The typing line and the page arrow.
#include "game/narrative/original_animation.h"

#include <cstring>
#include <vector>

#include "game/ads/original_android_service.h"
#include "platform/action.h"
#include "platform/label.h"
#include "platform/log.h"

pf::Action* OriginalAnimation::novelArrowAnimation() {
    return pf::RepeatForever::create(
        pf::Sequence::create({pf::FadeOut::create(1.0f), pf::FadeIn::create(1.0f)}));
}

pf::Animate* OriginalAnimation::MessageAnimation(const char* text) {
    const int bytes = int(std::strlen(text));
    // Every character takes three bytes; nothing on this path decodes UTF-8.
    const int chars = bytes / 3;
    pf::log("文字の長さ:%d", bytes);
    pf::log("文字の本当の長さ:%d", chars);

    pf::Label* line = pf::Label::create(text, messageFont(), scaledFontSize(kFontSize));
    pf::RefPtr<pf::Texture> texture = line ? line->getTexture() : nullptr;
    const float width = line ? line->getContentSize().width : 0;
    const float height = line ? line->getContentSize().height : 0;
    const float pointsPerPixel = texture ? texture->pointsPerPixel() : 1;

    std::vector<pf::SpriteFrame> frames;
    for (int i = 0; i <= chars; ++i) {
        // The first i characters, cut at the average character width.
        const float cut = bytes > 0 ? (width / float(bytes)) * float(i) * 3.0f : 0.0f;
        frames.push_back({texture, pf::Rect(0, 0, cut / pointsPerPixel, height / pointsPerPixel)});
    }
    pf::log("文字の回数:%d", chars);
    return pf::Animate::create(std::move(frames), kFrameSeconds);
}
