// Labels showing the same text in the same font and size share one rendering.
#include "draw_fixture.h"
#include "platform/label.h"

namespace {

using drawtest::DrawTest;

TEST_F(DrawTest, SameTextFontAndSizeShareOneTextureAndStillCountAsRenders) {
    const unsigned long before = pf::Label::renderedTexts();
    pf::Label* a = pf::Label::create("同じ言葉", "arial", 20);
    pf::Label* b = pf::Label::create("同じ言葉", "arial", 20);
    a->setColor({255, 0, 0});
    b->setColor({0, 0, 255});
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    EXPECT_EQ(pf::Label::renderedTexts(), before + 2);
    struct Other {
        const char* text;
        float size;
    };
    for (Other o : {Other{"同じ言葉", 21}, Other{"同じ言葉!", 20}}) {
        SCOPED_TRACE(o.text);
        EXPECT_NE(pf::Label::create(o.text, "arial", o.size)->getTexture(), a->getTexture());
    }
    // Tinting is done when drawn: each label keeps its own colour over the shared pixels.
    a->setPosition(pf::Vec2(200, 200));
    b->setPosition(pf::Vec2(600, 200));
    scene_->addChild(a);
    scene_->addChild(b);
    render();
    int reds = 0, blues = 0;
    for (int x = 100; x < 300; ++x) reds += at(float(x), 200).r > 128;
    for (int x = 500; x < 700; ++x) blues += at(float(x), 200).b > 128;
    EXPECT_GT(reds, 0);
    EXPECT_GT(blues, 0);
}

}  // namespace
