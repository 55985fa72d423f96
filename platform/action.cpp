/*
 * Advances timed actions on nodes frame by frame. ActionManager::update steps each live entry
 * whose node is running; ActionInterval::step turns elapsed time into a fraction t and calls
 * update(t), where the tweens blend from the value read in startWithTarget to their goal. Sequence
 * and RepeatForever step inner actions themselves and pass on the time one leaves over. A
 * call-back may stop or add actions in the middle of a step, so stop clears target_, the two
 * containers check it after stepping an inner action, and entries are only marked dead until
 * settle releases them.
 */
#include "platform/action.h"

#include <algorithm>
#include <cmath>

#include "platform/fatal.h"
#include "platform/node.h"
#include "platform/sprite.h"

namespace pf {

namespace {
// Float frame times: 30 frames of 1/60 s must finish a 0.5 s action on the thirtieth.
constexpr float kEpsilon = 1e-5f;
}  // namespace

// --- ActionInterval -----------------------------------------------------------

bool ActionInterval::initWithDuration(float d) {
    duration_ = d > 0 ? d : 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = false;
}

void ActionInterval::step(float dt) {
    started_ = true;
    if (dt > 0) elapsed_ += dt;
    // Snapping to the exact duration makes t exactly 1 and lets isDone compare without slack. A
    // zero duration reaches 1 on the first step, even with dt 0.
    if (elapsed_ >= duration_ - kEpsilon) elapsed_ = duration_;
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0f);
}

// --- property tweens ----------------------------------------------------------

bool FadeTo::init(float d, std::uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(d);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a fade in a sequence begins from the opacity the
    // action before it left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float v = float(from_) + (float(to_) - float(from_)) * t;
    target_->setOpacity(std::uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

bool ScaleTo::init(float d, float sx, float sy) {
    toX_ = sx;
    toY_ = sy;
    return initWithDuration(d);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

bool MoveTo::init(float d, Vec2 to) {
    to_ = to;
    return initWithDuration(d);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(from_ + (to_ - from_) * t);
}

bool RotateTo::init(float d, float angle) {
    to_ = angle;
    return initWithDuration(d);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
    // The shorter way round: a turn of at most half a circle either way.
    delta_ = std::fmod(to_ - from_, 360.0f);
    // From 350 to 10 the difference of -340 becomes 20, so the node turns on through 360 instead
    // of back.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The end value is to_ itself: in the 350 to 10 case the sum would end at 370.
    target_->setRotation(t >= 1 ? to_ : from_ + delta_ * t);
}

bool RotateBy::init(float d, float delta) {
    delta_ = delta;
    return initWithDuration(d);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + delta_ * t);
}

// --- CallFunc -----------------------------------------------------------------

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return initWithDuration(0);
}

void CallFunc::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_) return;
    // Set before the call, so a call-back that leads back into update does not run fn_ again.
    // startWithTarget clears it for the next run.
    called_ = true;
    if (fn_) fn_();
}

// --- Sequence -----------------------------------------------------------------

bool Sequence::init(const std::vector<ActionInterval*>& actions) {
    float total = 0;
    for (ActionInterval* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        total += a->getDuration();
    }
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (ActionInterval* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Replaces the interval's step, so update is not used. With 0.15 s to spend on a fresh 0.1 s
// action, need is 0.1 and the next action gets 0.05. A CallFunc needs nothing and passes the time
// on whole.
void Sequence::step(float dt) {
    started_ = true;
    float left = dt > 0 ? dt : 0;
    elapsed_ = std::min(duration_, elapsed_ + left);
    while (current_ < actions_.size()) {
        ActionInterval* a = actions_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            a->startWithTarget(target_);
        }
        // Must be read before the step, which changes the elapsed time.
        const float need = std::max(0.0f, a->getDuration() - a->getElapsed());
        a->step(left);
        if (!target_) return;  // a call-back stopped this sequence
        if (!a->isDone()) return;
        a->stop();
        // The rest of the frame goes to the next action; call-backs at the boundary fire now.
        left = std::max(0.0f, left - need);
        ++current_;
        currentStarted_ = false;
    }
}

bool Sequence::isDone() const {
    // Goes by the actions finished, not by elapsed_, so closing call-backs have run before it
    // reports done. An empty sequence is done after its first step.
    return started_ && current_ >= actions_.size();
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- RepeatForever ------------------------------------------------------------

bool RepeatForever::init(ActionInterval* inner) {
    // Starting, stepping and stopping use inner_ unchecked, so null is refused here; the
    // destructor still checks, for an object whose init failed.
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // A 0.25 s frame on a fresh 0.1 s action finishes two rounds and puts 0.05 s into the third.
    float left = dt > 0 ? dt : 0;
    // Bounded: a long frame replays a short inner action a few times, never spins.
    for (int round = 0; round < 1000; ++round) {
        const float need = std::max(0.0f, inner_->getDuration() - inner_->getElapsed());
        inner_->step(left);
        if (!target_) return;
        if (!inner_->isDone()) return;
        left = std::max(0.0f, left - need);
        inner_->stop();
        inner_->startWithTarget(target_);
        // inner_ is already restarted for the next frame. Without the duration check, a
        // zero-length action would use up no time and run through all the rounds.
        if (left <= 0 || inner_->getDuration() <= 0) return;
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// --- Animate ------------------------------------------------------------------

bool Animate::init(std::vector<SpriteFrame> frames, float delayPerFrame) {
    frames_ = std::move(frames);
    return initWithDuration(delayPerFrame * float(frames_.size()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update of each run sets a frame even if the sprite was
    // changed in between.
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    const int n = int(frames_.size());
    // A little slack so a frame boundary reached on a frame edge shows the new frame.
    int index = duration_ > 0 ? int(t * float(n) + 1e-4f) : n - 1;
    // With 4 frames, t = 0.5 gives index 2, and t = 1 gives 4, which is held to 3.
    index = std::clamp(index, 0, n - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setDisplayFrame(frames_[std::size_t(index)].texture.get(),
                            frames_[std::size_t(index)].rect);
}

// --- ActionManager ------------------------------------------------------------

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    for (const Entry& e : entries_) {
        // Only live entries count, so an action stopped during update can be added again before
        // its old entry is swept.
        if (e.alive && e.action == action) return;  // an action runs on one node at a time
    }
    action->retain();
    target->retain();
    // Appended: an action added during update starts stepping with the next frame.
    entries_.push_back({action, target, true});
    action->startWithTarget(target);
}

void ActionManager::kill(Entry& e) {
    if (!e.alive) return;
    // Marked before stop is called, so a nested removal finds it dead and does not stop it twice.
    // The references stay until settle.
    e.alive = false;
    removal_.died();
    e.action->stop();
}

void ActionManager::remove(Action* action) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alive && entries_[i].action == action) kill(entries_[i]);
    }
    settle();
}

void ActionManager::removeAllFromTarget(Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alive && entries_[i].target == target) kill(entries_[i]);
    }
    settle();
}

std::size_t ActionManager::count(const Node* target) const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += (e.alive && e.target == target) ? 1 : 0;
    return n;
}

std::size_t ActionManager::endingCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) {
        if (!e.alive || !e.target->isRunning()) continue;
        // Looking at the outermost action is enough: a Sequence takes only ActionIntervals, and
        // RepeatForever is not one.
        n += dynamic_cast<const RepeatForever*>(e.action) ? 0 : 1;
    }
    return n;
}

void ActionManager::update(float dt) {
    {
        DeferredRemoval::Walk walk(removal_);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Entry e = entries_[i];  // the vector may grow while the action steps
            // Once the game has stopped on a fatal error, no action acts on it.
            if (pf::fatalError()) break;
            if (!e.alive || !e.target->isRunning()) continue;
            e.action->step(dt);
            // Read again from entries_ because the step may have killed the entry, while e is an
            // earlier copy.
            if (entries_[i].alive && e.action->isDone()) kill(entries_[i]);
        }
    }
    settle();
}

void ActionManager::settle() {
    removal_.settle([this] {
        DeferredRemoval::takeDead(entries_, dead_, [](const Entry& e) { return e.alive; });
        for (std::size_t i = 0; i < dead_.size(); ++i) {
            // Copied, so no reference into dead_ is held while a release runs destructors.
            const Entry e = dead_[i];
            e.action->release();
            e.target->release();
        }
        dead_.clear();
    });
}

void ActionManager::clear() {
    for (std::size_t i = 0; i < entries_.size(); ++i) kill(entries_[i]);
    settle();
}

}  // namespace pf
