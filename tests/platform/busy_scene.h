// A busy scene for comparing composed frames with full drawings: a still part (a room, a
// gradient, a scaled frame, a turned arrow) under things that move, fade, type and scroll, as the
// views and passages have.
#pragma once

#include <utility>
#include <vector>

#include "draw_fixture.h"
#include "platform/action.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"

namespace drawtest {

class BusySceneTest : public DrawTest {
  protected:
    // Builds the scene in the running one.
    void buildBusyScene() {
        using pf::Sprite;
        // A room of fourteen opaque bands, each of its own colour.
        std::vector<Rgba> bands;
        for (int i = 0; i < 14; ++i) {
            bands.push_back({i * 73 % 256, (i * 151 + 30) % 256, (i * 199 + 60) % 256, 255});
        }
        drawtest::writePicture(path("room.png"), 61, 480, bands);
        drawtest::writePicture(path("frame.png"), 7, 120,
                               {{255, 255, 255, 160}, {0, 0, 0, 90}, {255, 0, 255, 200}});
        picture("arrow.png", 24, 24, {250, 220, 60, 255});
        Sprite* room = Sprite::create("room.png");
        room->setPosition(427, 240);
        scene_->addChild(room);
        scene_->addChild(pf::LayerGradient::create({0, 0, 0, 0}, {0, 0, 60, 200}, {0, -1}));
        Sprite* frame = Sprite::create("frame.png");
        frame->setPosition(427, 90);
        frame->setScale(1.37f);
        scene_->addChild(frame);
        Sprite* turned = Sprite::create("arrow.png");
        turned->setPosition(700, 400);
        turned->setRotation(33);
        scene_->addChild(turned);
        // A translucent panel, and a mirrored picture on half points.
        pf::LayerColor* panel = pf::LayerColor::create({0, 0, 0, 110}, 301, 77);
        panel->setPosition(40.5f, 355);
        scene_->addChild(panel);
        Sprite* mirrored = Sprite::create("frame.png");
        mirrored->setFlippedX(true);
        mirrored->setPosition(180.5f, 400.5f);
        scene_->addChild(mirrored);
        // A strip that scrolls under a clip.
        pf::Node* strip = pf::Node::create();
        for (int i = 0; i < 6; ++i) {
            Sprite* item = Sprite::create("arrow.png");
            item->setPosition(20 + 40 * float(i), 20);
            strip->addChild(item);
        }
        pf::ScrollView* scroll = pf::ScrollView::create(pf::Size(130, 40), strip);
        scroll->setPosition(600, 250);
        scene_->addChild(scroll);
        // A line typed out by frames cut from its own texture.
        pf::Label* line = pf::Label::create("扉の向こうで音がした", "arial", 21);
        line->setAnchorPoint(pf::Vec2(0, 0));
        line->setPosition(150, 100);
        scene_->addChild(line);
        std::vector<pf::SpriteFrame> cuts;
        for (int i = 0; i <= 10; ++i) {
            cuts.push_back({line->getTexture(),
                            pf::Rect(0, 0, line->getTextureRect().size.width * float(i) / 10,
                                     line->getTextureRect().size.height)});
        }
        line->runAction(pf::Animate::create(std::move(cuts), 0.05f));
        // The page arrow, blinking; a sprite that moves in the middle of the drawing order.
        Sprite* arrow = Sprite::create("arrow.png");
        arrow->setPosition(683, 62);
        scene_->addChild(arrow);
        arrow->runAction(pf::RepeatForever::create(
            pf::Sequence::create({pf::FadeOut::create(0.3f), pf::FadeIn::create(0.3f)})));
        Sprite* mover = Sprite::create("arrow.png");
        mover->setPosition(100, 300);
        scene_->addChild(mover, -1);
        mover_ = mover;
        scroll_ = scroll;
    }

    // Frames the comparison runs, the sizes it runs at (edges between pixels, letterbox
    // borders), and what starts moving when.
    static constexpr int kFrames = 90;
    static constexpr std::pair<int, int> kSizes[] = {{1281, 721}, {854, 480}};
    void advance(int frame) {
        if (frame == 40) mover_->runAction(pf::MoveTo::create(0.2f, pf::Vec2(300, 310)));
        if (frame == 60) scroll_->setContentOffset(pf::Vec2(-57, 0), 0.25f);
        tick();
    }

    pf::Sprite* mover_ = nullptr;
    pf::ScrollView* scroll_ = nullptr;
};

}  // namespace drawtest
