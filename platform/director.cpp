/*
 * Advances the game one frame at a time and owns its scenes: tick() delivers responses, runs
 * timers and actions and carries out scene changes, and render() draws the state that leaves.
 * replaceScene, pushScene and popScene only fill pending_, which tick() passes to beginPending()
 * once no fade runs, so a call-back can ask for a change without its scene being torn down under
 * it. runWithScene and reset act at once. A scene in running_, stack_, pending_ or
 * transition_.outgoing holds one reference, which moves along with the pointer until it is
 * released.
 */
#include "platform/director.h"

#include <algorithm>
#include <cmath>

#include "platform/fatal.h"
#include "platform/http.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/picture_decode.h"
#include "platform/renderer.h"
#include "platform/texture.h"

namespace pf {

namespace {

void traceScene(const Scene* scene) {
    if (!isTracing() || !scene) return;
    const Node* layer = scene->mainLayer();
    pf::trace("scene %s", (layer ? layer->className() : scene->className()).c_str());
}

// The scene is done for good: out of the running tree, its timers, actions and observers gone.
void endScene(Scene* scene) {
    // A scene waiting on stack_ had its onExit when it was covered, hence the test. The release
    // comes last because it may destroy the scene.
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
}

}  // namespace

Director& Director::get() {
    // Never destroyed: nodes released during static destruction may still ask for it.
    static Director* director = new Director();
    return *director;
}

// --- display --------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = Size(width, height);
}

Rect Director::viewportInPixels() const {
    const Size frame = (view_ ? view_ : &View::main())->getFrameSize();
    if (designSize_.width <= 0 || designSize_.height <= 0) {
        return Rect(0, 0, frame.width, frame.height);
    }
    // The smaller ratio fits the whole design and the rest becomes equal bars: a 480x320 design in
    // a 1000x600 frame gets scale 1.875, so 900x600 at (50, 0).
    const float scale =
        std::min(frame.width / designSize_.width, frame.height / designSize_.height);
    const float w = designSize_.width * scale;
    const float h = designSize_.height * scale;
    return Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
}

Vec2 Director::pixelsToDesign(Vec2 pixels) const {
    const Rect vp = viewportInPixels();
    const float scale = designSize_.width > 0 ? vp.size.width / designSize_.width : 1;
    // An empty frame gives scale 0, which must not reach the divisions below.
    if (scale <= 0) return Vec2();
    // Pixels count down from the top, design units up from the bottom: in a 1000x600 frame with a
    // 480x320 design, pixel (500, 150) becomes (240, 240). A point in the bars lands outside the
    // design's range.
    return Vec2((pixels.x - vp.origin.x) / scale,
                designSize_.height - (pixels.y - vp.origin.y) / scale);
}

// --- frame loop -----------------------------------------------------------------

void Director::tick(float dt) {
    // A stopped director still drains the pool, or objects autoreleased meanwhile would pile up.
    if (!animating_) {
        AutoreleasePool::drain();
        return;
    }
    HttpClient& http = HttpClient::get();
    http.dispatchResponses(http.waitsForResponses());
    PictureDecodes& pictures = PictureDecodes::get();
    pictures.dispatch(pictures.waitsForResults());
    scheduler_.update(dt);
    actions_.update(dt);
    // A fatal error stops the game where it is: no scene change after it.
    if (pf::fatalError()) {
        AutoreleasePool::drain();
        return;
    }
    if (transition_.active) {
        transition_.elapsed += dt;
        // Summed float steps can end a hair short of the duration; the margin saves an extra
        // frame.
        if (transition_.elapsed + 1e-6f >= transition_.duration) finishTransition();
    }
    // A change asked for during a transition waits for it to end.
    if (pending_.kind != Pending::None && !transition_.active) beginPending();
    totalTime_ += dt;
    ++frames_;
    AutoreleasePool::drain();
    TextureCache::get().endFrame();
}

void Director::render(Renderer& renderer) {
    renderer.beginFrame();
    const Affine identity;
    if (!transition_.active) {
        if (running_) running_->visit(renderer, identity);
        return;
    }
    // Through black: the outgoing scene darkens over the first half, the incoming one
    // brightens over the second.
    const float t = transition_.duration > 0
                        ? std::clamp(transition_.elapsed / transition_.duration, 0.0f, 1.0f)
                        : 1.0f;
    // The swap falls where the black is full, so it is not seen: t = 0.25 shows the outgoing scene
    // under alpha 128, t = 0.5 the incoming one under 255.
    Scene* shown = t < 0.5f ? transition_.outgoing : running_;
    const float darkness = t < 0.5f ? t * 2 : (1 - t) * 2;
    if (shown) shown->visit(renderer, identity);
    const auto alpha = std::uint8_t(std::clamp(std::lround(darkness * 255), 0L, 255L));
    renderer.fillRect(identity, designSize_, Color4B{0, 0, 0, alpha});
}

// --- scenes ---------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene || scene == running_) return;
    // Retained before the old scene ends, which may hold the last other reference to it.
    scene->retain();
    if (Scene* old = running_) {
        running_ = nullptr;
        endScene(old);
    }
    running_ = scene;
    scene->onEnter();
    traceScene(scene);
}

namespace {
void setPendingScene(Scene*& slot, Scene* scene) {
    // Retain before release: asking twice for the same scene would otherwise risk destroying it in
    // between. The latest request wins, and the one it displaces loses its reference.
    if (scene) scene->retain();
    if (slot) slot->release();
    slot = scene;
}
}  // namespace

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) return;
    setPendingScene(pending_.scene, scene);
    pending_.kind = Pending::Replace;
    pending_.fade = fadeSeconds;
}

void Director::pushScene(Scene* scene, float fadeSeconds) {
    if (!scene) return;
    setPendingScene(pending_.scene, scene);
    pending_.kind = Pending::Push;
    pending_.fade = fadeSeconds;
}

void Director::popScene() {
    setPendingScene(pending_.scene, nullptr);
    pending_.kind = Pending::Pop;
    pending_.fade = 0;
}

void Director::beginPending() {
    // Copied and cleared first, so a change asked for by the onEnter or onExit calls below is kept
    // for a later tick.
    const Pending p = pending_;
    pending_ = Pending{};  // the reference to p.scene moves to us

    if (p.kind == Pending::Pop) {
        if (stack_.empty()) {
            pf::log("popScene: no scene below the running one");
            return;
        }
        Scene* top = running_;
        running_ = stack_.back();
        stack_.pop_back();
        if (top) endScene(top);
        running_->onEnter();
        traceScene(running_);
        return;
    }

    Scene* incoming = p.scene;
    Scene* outgoing = running_;
    const bool keep = p.kind == Pending::Push;
    // The scene already runs, so only the reference taken by the request is given back.
    if (incoming == outgoing) {
        incoming->release();
        return;
    }
    running_ = incoming;
    if (outgoing && p.fade > 0) {
        // The outgoing scene keeps running (and drawing) until the fade is through.
        transition_.active = true;
        transition_.outgoing = outgoing;
        transition_.keepOutgoing = keep;
        transition_.duration = p.fade;
        transition_.elapsed = 0;
        // No touches during the fade, while both scenes are running; finishTransition() turns them
        // on again.
        touches_.setEnabled(false);
        incoming->onEnter();
        traceScene(incoming);
        return;
    }
    // Without a fade the outgoing scene leaves before the incoming one enters; with a fade it is
    // the other way round. A pushed-over scene gets onExit but no cleanup, so it can be entered
    // again by a pop.
    if (outgoing) {
        if (keep) {
            outgoing->onExit();
            stack_.push_back(outgoing);
        } else {
            endScene(outgoing);
        }
    }
    incoming->onEnter();
    traceScene(incoming);
}

void Director::finishTransition() {
    Scene* outgoing = transition_.outgoing;
    const bool keep = transition_.keepOutgoing;
    // Cleared before the scene ends, so code run by its exit finds no fade in progress.
    transition_ = Transition{};
    touches_.setEnabled(true);
    if (!outgoing) return;
    if (keep) {
        outgoing->onExit();
        stack_.push_back(outgoing);
    } else {
        endScene(outgoing);
    }
}

void Director::purgeCachedData() {
    TextureCache::get().removeUnusedTextures();
}

void Director::reset() {
    setPendingScene(pending_.scene, nullptr);
    pending_ = Pending{};
    if (Scene* outgoing = transition_.outgoing) {
        transition_ = Transition{};
        endScene(outgoing);
    }
    transition_ = Transition{};
    if (Scene* scene = running_) {
        running_ = nullptr;
        endScene(scene);
    }
    // Each slot is emptied before its scenes end, so teardown code calling back here does not meet
    // a dying scene. The stack goes from the top down.
    std::vector<Scene*> stack;
    stack.swap(stack_);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) endScene(*it);
    // Cleared after the scenes, which catches whatever their teardown added; the drain then frees
    // what it autoreleased. The design size and the view are kept.
    scheduler_.clear();
    actions_.clear();
    touches_.removeAll();
    touches_.setEnabled(true);
    AutoreleasePool::drain();
    totalTime_ = 0;
    frames_ = 0;
    animating_ = true;
}

}  // namespace pf
