/*
 * Builds the small application that the host tests run, along with the pictures it shows. The
 * factory writes the pictures first, because the main layer creates its sprite and buttons from
 * those file names. On launch the application sets up the director and runs the main scene, whose
 * buttons count taps or switch to the other scene. What happens can be followed from outside in
 * three ways: log lines, values in the store, and the text a layer returns from inspect.
 */
#include "tests/host/test_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/director.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace testapp {

namespace {

bool writeColour(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    // The result is kept rather than returned directly, so the surface is freed on failure too.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

class OtherLayer : public pf::Layer {
  public:
    static pf::Scene* scene() {
        pf::Scene* s = pf::Scene::create();
        s->addChild(pf::create<OtherLayer>(), 1, 1);
        return s;
    }
    bool init() override {
        if (!Layer::init()) return false;
        pf::log("other scene");
        return true;
    }
    std::string inspect(std::string_view key) const override {
        return key == "view" ? "other-view" : "";
    }
};

class MainLayer : public pf::Layer {
  public:
    static pf::Scene* scene() {
        pf::Scene* s = pf::Scene::create();
        s->addChild(pf::create<MainLayer>(), 1, 1);
        return s;
    }

    bool init() override {
        if (!Layer::init()) return false;
        auto* sprite = pf::Sprite::create("red.png");
        sprite->setPosition(200, 300);
        addChild(sprite, 2, 10);

        auto* label = pf::Label::create("日本語のラベル", "arial", 32);
        label->setPosition(560, 300);
        label->setRotation(30);
        label->setColor({255, 255, 0});
        addChild(label, 3, 11);

        // The callback holds a bare pointer to the layer; the button hangs below that same layer
        // through the menu.
        auto* button = pf::MenuItemImage::create("button.png", "button.png", [this](pf::Ref*) {
            ++taps_;
            // The count is raised first, so the first tap stores 1. It is never read back: a new
            // layer starts from 0 and overwrites what an earlier run saved.
            pf::Store::get().setInt("taps", taps_);
            pf::log("button tapped %d", taps_);
        });
        button->setPosition(427, 100);
        // Scripts reach the button by this number, as in "tap-tag 20"; changing it breaks them.
        button->setTag(20);
        auto* next = pf::MenuItemImage::create("next.png", "next.png", [](pf::Ref*) {
            pf::Director::get().replaceScene(OtherLayer::scene(), 0.5f);
        });
        next->setPosition(700, 100);
        next->setTag(21);
        auto* menu = pf::Menu::create({button, next});
        addChild(menu, 4);

        // A button scrolled out of its window: present, but not tappable.
        auto* hidden = pf::MenuItemImage::create("hidden.png", "hidden.png",
                                                 [](pf::Ref*) { pf::log("hidden tapped"); });
        // At x = 400 in a container 600 wide, the button lies beyond the 200 units that the scroll
        // window shows.
        hidden->setPosition(400, 20);
        hidden->setTag(30);
        auto* container = pf::Node::create();
        container->setContentSize(pf::Size(600, 40));
        container->setAnchorPoint(pf::Vec2(0, 0));
        container->addChild(pf::Menu::create({hidden}), 1);
        auto* scroll = pf::ScrollView::create(pf::Size(200, 40), container);
        scroll->setPosition(20, 420);
        addChild(scroll, 5);
        return true;
    }

    std::string inspect(std::string_view key) const override {
        // Follows the tap count, so the name changes from "view-0" to "view-1" after one tap; any
        // other key gives an empty string.
        return key == "view" ? "view-" + std::to_string(taps_) : "";
    }

  private:
    int taps_ = 0;
};

class App : public pf::Application {
  public:
    bool applicationDidFinishLaunching() override {
        auto& d = pf::Director::get();
        d.setView(&pf::View::main());
        // The positions in the layers are in these units: the first button's x of 427 is half of
        // 854.
        d.setDesignResolutionSize(854, 480, pf::ResolutionPolicy::ShowAll);
        // The 1.0 matters: in whole numbers 1 / 60 would be 0.
        d.setAnimationInterval(1.0 / 60);
        d.runWithScene(MainLayer::scene());
        return true;
    }
    void applicationDidEnterBackground() override {
        pf::Director::get().stopAnimation();
        // Stays true in the store until the return to the foreground sets it to false.
        pf::Store::get().setBool("background", true);
        pf::log("went to background");
    }
    void applicationWillEnterForeground() override {
        pf::Director::get().startAnimation();
        pf::Store::get().setBool("background", false);
        pf::log("came back");
    }
};

}  // namespace

bool writePictures(const std::string& dir) {
    std::error_code ec;
    // The error is not looked at here: if the directory cannot be made, writing the first picture
    // fails and gives false. An existing directory is fine, so this can run twice on the same one.
    std::filesystem::create_directories(dir, ec);
    return writeColour(dir + "/red.png", 60, 40, 255, 0, 0) &&
           writeColour(dir + "/button.png", 80, 50, 0, 0, 255) &&
           writeColour(dir + "/next.png", 80, 50, 0, 255, 0) &&
           writeColour(dir + "/hidden.png", 60, 30, 255, 0, 255);
}

std::unique_ptr<pf::Application> make(const host::Options& options) {
    // Null tells the caller that the pictures could not be written.
    if (!writePictures(options.assets)) return nullptr;
    return std::make_unique<App>();
}

}  // namespace testapp
