// The layout's hotspots are marked as such (the window outlines them); its pictures are not.
#include "explore_frame_fixture.h"

namespace {

TEST_F(FrameTest, LayoutHotspotsAreMarkedAndPicturesAreNot) {
    Escape1GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    for (const char* view : {"bg4-1.png", "bg4-3-3a-2a-1a.png"}) {
        SCOPED_TRACE(view);
        scene->showLayout(view);
        for (const LayoutElement& e : layoutOf(view)) {
            pf::Node* node = child(e.tag);
            ASSERT_NE(node, nullptr) << e.tag;
            EXPECT_EQ(node->isHotspot(), e.kind == ElementKind::Hotspot) << e.tag;
        }
    }
    for (int tag : {kLeft, kRight, kBack, int(Escape1GameScene::kTagBackground)}) {
        EXPECT_FALSE(child(tag)->isHotspot()) << tag;
    }
}

}  // namespace
