// Shared set-up for the scene-graph tests: a running scene, virtual frames, touches, and nodes
// that report their life.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/director.h"
#include "platform/layer.h"
#include "platform/notification.h"
#include "platform/ref.h"
#include "platform/sprite.h"

namespace coretest {

inline constexpr float kFrame = 1.0f / 60;

// Records enter / exit / cleanup / destruction into a shared journal.
template <class Base>
class Probe : public Base {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    bool* destroyed = nullptr;
    ~Probe() override {
        if (destroyed) *destroyed = true;
        note("dtor");
    }
    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onExit() override {
        Base::onExit();
        note("exit");
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

  private:
    void note(const char* what) {
        if (journal) journal->push_back(name + ":" + what);
    }
};

// A layer that claims every touch and counts what it gets.
class GrabLayer : public pf::Layer {
  public:
    static GrabLayer* create() { return pf::create<GrabLayer>(); }
    int began = 0, moved = 0, ended = 0;
    std::function<void()> onEnded;
    bool onTouchBegan(const pf::Touch&) override {
        ++began;
        return true;
    }
    void onTouchMoved(const pf::Touch&) override { ++moved; }
    void onTouchEnded(const pf::Touch&) override {
        ++ended;
        if (onEnded) onEnded();
    }
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pf::Director::get().reset();
        scene_ = pf::Scene::create();
        pf::Director::get().runWithScene(scene_);
    }
    void TearDown() override {
        pf::Director::get().reset();
        pf::AutoreleasePool::drain();
        pf::NotificationCenter::get().clear();
    }

    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) pf::Director::get().tick(kFrame);
    }
    static pf::TouchDispatcher& touches() { return pf::Director::get().getTouchDispatcher(); }
    static void press(pf::Vec2 at) {
        pf::Touch t;
        t.location = t.startLocation = at;
        touches().touchBegan(t);
    }
    static void move(pf::Vec2 from, pf::Vec2 to) {
        pf::Touch t;
        t.startLocation = from;
        t.location = to;
        touches().touchMoved(t);
    }
    static void release(pf::Vec2 from, pf::Vec2 to) {
        pf::Touch t;
        t.startLocation = from;
        t.location = to;
        touches().touchEnded(t);
    }
    static void tap(pf::Vec2 at) {
        press(at);
        release(at, at);
    }
    // A blank sprite of the given size, anchored at its centre, placed at (x, y).
    static pf::Sprite* blank(float w, float h, float x = 0, float y = 0) {
        pf::Sprite* s = pf::Sprite::createBlank(pf::Rect(0, 0, w, h));
        s->setPosition(x, y);
        return s;
    }

    pf::Scene* scene_ = nullptr;
};

}  // namespace coretest
