// Hotspot outlines: the boxes the hit test uses, so rotated regions show their real reach.
#include "platform/outline.h"

#include "platform/node.h"
#include "platform/renderer.h"

namespace pf {

namespace {

// Cyan: rarely the colour of a painted room, so the boxes stand out on any pictures.
constexpr Color4B kFill{0, 230, 255, 56};
constexpr Color4B kEdge{0, 230, 255, 255};
constexpr Color4B kShadow{0, 0, 0, 160};

void outline(Renderer& renderer, const Node& node, const Affine& parentWorld) {
    if (!node.isVisible()) return;
    if (node.isHotspot()) {
        const Rect box = parentWorld.applyToRect(node.getBoundingBox());
        Affine at;
        at.tx = box.origin.x;
        at.ty = box.origin.y;
        renderer.fillRect(at, box.size, kFill);
        renderer.strokeRect(box, 3, kShadow);
        renderer.strokeRect(box, 2, kEdge);
    }
    const Affine world = parentWorld * node.nodeToParentTransform();
    for (const Node* child : node.getChildren()) outline(renderer, *child, world);
}

}  // namespace

void outlineHotspots(Renderer& renderer, const Node& root) {
    outline(renderer, root, Affine{});
}

}  // namespace pf
