// Touch dispatch: every tap on the picture runs one pass over the touch rule table.
#include <span>
#include <string>
#include <string_view>

#include "game/ads/ad_modules.h"
#include "game/app/scene_flow.h"
#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/touch_rules.h"
#include "game/state/flags.h"
#include "game/state/game_service.h"
#include "game/state/keys.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

using touch::Action;
using touch::Branch;
using touch::Template;

pf::Store& store() {
    return pf::Store::get();
}

bool readFlag(std::string_view key) {
    return flags::get(key);
}

const FlagReader& flagReader() {
    static const FlagReader reader = [](std::string_view key, bool def) {
        return store().getBool(key, def);
    };
    return reader;
}

std::string selectedItem() {
    return store().getString(keys::kSelectItem, keys::kNoSelection);
}

GameService& items() {
    return *GameService::create();
}

// The current view's name without ".png", for the key pictures.
std::string_view stem(const char* view) {
    std::string_view s(view);
    if (s.ends_with(".png")) s.remove_suffix(4);
    return s;
}

// Runs the rules of one tap; the scene's state is everything it reads and writes.
class Pass {
  public:
    explicit Pass(Escape1GameScene& scene) : scene_(scene) {}

    void run(pf::Vec2 point) {
        for (const touch::Entry& entry : touch::table()) {
            // Compared afresh for every entry: a continuing leaf that changed the view lets the
            // new view's entry test the same point.
            if (std::string_view(entry.view) != scene_.currentViewName) continue;
            for (const touch::Test& test : entry.tests) {
                if (!hit(test.tag, point)) continue;
                if (!decide(test.decision, test)) return;
            }
        }
    }

  private:
    bool hit(int tag, pf::Vec2 point) const {
        const pf::Node* child = scene_.getChildByTag(tag);
        return child && child->getBoundingBox().contains(point);
    }

    // True when the pass goes on.
    bool decide(const std::vector<Branch>& decision, const touch::Test& test) {
        for (const Branch& b : decision) {
            if (!rules::holds(b.when, rules::storeState(scene_.returnView))) continue;
            bool goesOn = b.continues;
            for (const Action& a : b.actions) goesOn = perform(a, test) || goesOn;
            return goesOn;
        }
        return false;
    }

    const char* resolve(const Action& a) const {
        switch (a.choice) {
            case touch::Choice::None:
                return a.view;
            case touch::Choice::Spot1_3:
                return spot1_3Choice(flagReader());
            case touch::Choice::Spot7Open:
                return touch::spot7OpenChoice(flagReader());
            case touch::Choice::Spot7Closed:
                return touch::spot7ClosedChoice(flagReader());
        }
        return a.view;
    }

    void switchTo(const char* view) {
        scene_.hideLayout(scene_.currentViewName);
        scene_.changeBackGround1(view);
    }

    // True when the action is a nested decision whose leaf continues.
    bool perform(const Action& a, const touch::Test& test) {
        using K = Action::Kind;
        switch (a.kind) {
            case K::Go: {
                const char* view = resolve(a);
                switchTo(view);
                scene_.menuButtonArrowOff();
                scene_.menuButtonBottomArrowOn();
                scene_.mainViewFlag = 0;
                scene_.showLayout(view);
                break;
            }
            case K::ToMainView: {
                const char* view = resolve(a);
                switchTo(view);
                scene_.showLayout(view);
                scene_.menuButtonArrowOn();
                scene_.menuButtonBottomArrowOff();
                scene_.mainViewFlag = 1;
                break;
            }
            case K::Show: {
                const char* view = resolve(a);
                switchTo(view);
                scene_.showLayout(view);
                break;
            }
            case K::Picture:
                scene_.changeBackGround1(a.view);
                break;
            case K::Hide:
                scene_.hideLayout(scene_.currentViewName);
                break;
            case K::SetReturnView:
                scene_.returnView = a.view;
                break;
            case K::Message:
                message(a.number);
                break;
            case K::OnceMessage:
                onceMessage(a.number);
                break;
            case K::Event:
                scene_.runEvent(a.text);
                break;
            case K::Sound:
                pf::Audio::get().playEffect(a.text);
                break;
            case K::SetFlag:
                store().setBool(a.text, a.number != 0);
                break;
            case K::Add:
                items().addItemService(a.text);
                break;
            case K::Remove:
                items().lostItemService(a.text);
                break;
            case K::Transform:
                items().changeItemService(a.text);
                break;
            case K::ClearSelection:
                scene_.makeItemSelectedFrameOff();
                break;
            case K::StoryScene:
                storyScene(a.number, a.keepIconAds);
                break;
            case K::Decide:
                return decide(a.nested, test);
            case K::Puzzle:
                puzzle(a, test.k, test.tag);
                break;
        }
        return false;
    }

    void message(int n) {
        store().setInt(keys::kMessageProgress, n);
        scene_.makeMessage1();
    }

    // An examination message shown only the first time.
    void onceMessage(int n) {
        const std::string flag = "message" + std::to_string(n) + "Flag";
        if (!store().getBool(flag, true)) return;
        message(n);
        store().setBool(flag, false);
    }

    void storyScene(int n, bool keepIconAds) {
        scene_.setTouchEnabled(false);
        pf::Audio::get().stopBackgroundMusic();
        store().setInt(keys::kStoryProgress, n);
        if (pf::Scene* next = makeScene(SceneId::Novel)) pf::Director::get().replaceScene(next, 1);
        pf::Director::get().purgeCachedData();
        if (!keepIconAds) NendIconModule::hideNADIconView();
    }

    pf::Sprite* sprite(int tag) const {
        return dynamic_cast<pf::Sprite*>(scene_.getChildByTag(tag));
    }

    void puzzle(const Action& a, int k, int tag) {
        switch (a.puzzle) {
            case Template::OrganKey:
                organKey(k);
                break;
            case Template::CounterButton:
                counterButton(touch::counterPuzzles()[std::size_t(a.number)], k, tag);
                break;
            case Template::SequenceButton:
                sequenceButton(k, tag);
                break;
            case Template::Socket:
                socket(k, tag);
                break;
            case Template::Socket5:
                socket5(tag);
                break;
            case Template::ClockTurn:
                clockTurn();
                break;
            case Template::Chalice:
                chalice();
                break;
        }
    }

    void organKey(int k) {
        scene_.organKey = k;
        const std::string picture =
            std::string(stem(scene_.currentViewName)) + "button" + std::to_string(k) + ".png";
        scene_.changeBackGround1(internViewName(picture));
        pf::Audio::get().playEffect(touch::organKeySound(k));
        scene_.mainViewFlag = 0;
        scene_.runEvent("404");
    }

    std::span<int> counters(const touch::CounterPuzzle& p) {
        const std::string_view name = p.name;
        if (name == "riddle1") return scene_.riddle1;
        if (name == "riddle5") return scene_.riddle5;
        if (name == "riddle6") return scene_.riddle6;
        return scene_.riddle3;
    }

    void counterButton(const touch::CounterPuzzle& p, int k, int tag) {
        pf::Audio::get().playEffect("se_riddle110.mp3");
        int& c = counters(p)[std::size_t(k - 1)];
        const int old = c;
        pf::Sprite* button = sprite(tag);
        if (old == p.top) {
            c = 0;
            if (button) button->setOpacity(0);
        } else {
            c = old + 1;
            if (button) {
                button->setOpacity(255);
                button->setTexture(std::string(p.stem) + std::to_string(k) + "count" +
                                   std::to_string(c) + ".png");
            }
        }
        scene_.runEvent(p.event);
    }

    void sequenceButton(int k, int tag) {
        const std::string selected = selectedItem();
        if (selected != "item4_12" && selected != "item4_12b") return;
        pf::Audio::get().playEffect("se_riddle305.mp3");
        if (pf::Sprite* button = sprite(tag)) button->setOpacity(255);
        scene_.sequenceButton = k;
        scene_.runEvent("424");
    }

    void fillSocket(const touch::Socket& s, int tag) {
        pf::Audio::get().playEffect("se_riddle127.mp3");
        scene_.makeItemSelectedFrameOff();
        items().lostItemService(s.item);
        store().setBool(s.flag, false);
        pf::Audio::get().playEffect("se_riddle118.mp3");
        if (pf::Sprite* picture = sprite(tag)) picture->setOpacity(255);
        scene_.runEvent(s.event);
    }

    void socket(int k, int tag) {
        const touch::Socket& s = touch::sockets()[std::size_t(k - 1)];
        if (selectedItem() == s.item) fillSocket(s, tag);
    }

    // The medal's socket only answers once the four fragments are in.
    void socket5(int tag) {
        auto all = touch::sockets();
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            if (readFlag(all[i].flag)) return;
        }
        if (selectedItem() == all.back().item) {
            fillSocket(all.back(), tag);
        } else {
            onceMessage(440);
        }
    }

    void clockTurn() {
        if (!readFlag("event402a") || flags::number(keys::kStageProgress) != 3) {
            return;
        }
        if (scene_.clockClockwise) {
            scene_.clockAngle += 30;
            scene_.clockHour = scene_.clockHour + 1 > 11 ? 0 : scene_.clockHour + 1;
        } else {
            scene_.clockAngle -= 30;
            scene_.clockHour = scene_.clockHour - 1 < 0 ? 11 : scene_.clockHour - 1;
        }
        if (pf::Node* hand = scene_.getChildByTag(140)) hand->setRotation(scene_.clockAngle);
        pf::Audio::get().playEffect("se_riddle101.mp3");
        pf::log("%d時", scene_.clockHour);
        scene_.clockMoved = 1;
        if (scene_.clockStage == 0) scene_.clockStage = 1;
    }

    void chalice() {
        if (selectedItem() != "item4_20") return;
        const std::string_view form = touch::currentChaliceForm(flagReader());
        if (form.empty() || form == "item4_3d") return;
        store().setBool(keys::kEvent447a, false);
        items().changeItemService(form);
        scene_.runEvent("447");
    }

    Escape1GameScene& scene_;
};

}  // namespace

bool Escape1GameScene::onTouchBegan(const pf::Touch& touch) {
    dispatchTouch(convertToNodeSpace(touch.location));
    return true;
}

void Escape1GameScene::onTouchMoved(const pf::Touch& touch) {
    (void)convertToNodeSpace(touch.location);
}

void Escape1GameScene::onTouchEnded(const pf::Touch& touch) {
    (void)convertToNodeSpace(touch.location);
}

void Escape1GameScene::dispatchTouch(pf::Vec2 point) {
    Pass(*this).run(point);
}
