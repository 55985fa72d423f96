/*
 * Answers questions about the running scene from its node tree and its main layer. findTopmost
 * starts walk at the scene; walk recurses through visible nodes and overwrites one shared result,
 * testing the point worldBox gives it. The name and value queries ask the main layer instead.
 * Without a running scene the answers are null or empty.
 */
#include "host/inspect.h"

#include "platform/director.h"
#include "platform/layer.h"
#include "platform/node.h"

namespace host {

namespace {

// The bounding box is taken in the parent's space, so the parent's transform carries it to world
// space; a node with no parent keeps its box.
pf::Rect worldBox(const pf::Node& node) {
    pf::Rect box = node.getBoundingBox();
    if (const pf::Node* parent = node.getParent()) {
        return parent->nodeToWorldTransform().applyToRect(box);
    }
    return box;
}

// Walks in drawing order: children below zero, the node, then the rest; the last match wins.
void walk(pf::Node* node, const std::function<bool(const pf::Node&)>& match, pf::Node** best,
          pf::Vec2* centre) {
    // Returning before the children are reached means a hidden node hides its whole subtree.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // This relies on children being sorted by local z-order: with -2, -1, 0, 3 the first two come
    // before the node and the rest after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walk(children[i], match, best, centre);
    }
    if (match(*node)) {
        pf::Rect box = worldBox(*node);
        pf::Vec2 c(box.midX(), box.midY());
        // Only the centre is tested, so a node whose centre is clipped away is passed over even if
        // an edge still shows.
        if (node->isPointUnclipped(c)) {
            *best = node;
            *centre = c;
        }
    }
    for (; i < children.size(); ++i) walk(children[i], match, best, centre);
}

}  // namespace

pf::Node* findTopmost(const std::function<bool(const pf::Node&)>& match, pf::Vec2* centre) {
    pf::Scene* scene = pf::Director::get().getRunningScene();
    if (!scene) return nullptr;
    pf::Node* best = nullptr;
    walk(scene, match, &best, centre);
    return best;
}

std::string runningSceneName() {
    pf::Scene* scene = pf::Director::get().getRunningScene();
    if (!scene) return {};
    pf::Node* layer = scene->mainLayer();
    if (!layer) return scene->className();
    // A scene names itself for scripts; one that does not is known by its class.
    const std::string named = layer->inspect("scene");
    return named.empty() ? layer->className() : named;
}

std::string runningSceneValue(const std::string& key) {
    pf::Scene* scene = pf::Director::get().getRunningScene();
    if (!scene) return {};
    pf::Node* layer = scene->mainLayer();
    return layer ? layer->inspect(key) : std::string();
}

}  // namespace host
