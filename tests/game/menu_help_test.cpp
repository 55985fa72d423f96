// The system menu and the help pages over the exploration scene: each button, the paging and
// its arrows, the first close that starts the game, and that nothing beneath them reacts.
#include <gtest/gtest.h>

#include <optional>

#include "dispatch_fixture.h"
#include "game/menu/help_layer.h"
#include "game/menu/menu_game1_layer.h"
#include "game/scenes/title_scene.h"
#include "game/settings/settings.h"
#include "platform/label.h"
#include "platform/notification.h"
#include "post_watch.h"

namespace {

// Opens the system menu and the help pages over the exploration scene, presses their buttons by
// tag, and checks what is shown, stored and posted. A watcher records two notifications in
// posted_: Escape1GameSceneReturning, posted when control goes back to the scene, and
// Escape1GameScenesceneChange, posted on leaving for the title. Help can hang from the scene
// itself, as child 12, or from the open menu, and its close button behaves differently in the two
// cases. Tests clear posted_ between steps, so a comparison covers just the last action.
class MenuHelpTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // The check for the menu's ad spot looks for a line beginning with "trace:", so tracing is
        // switched on for these tests and off again afterwards.
        pf::setTracing(true);
        watcher_.emplace(&posted_);
        watcher_->watch({"Escape1GameSceneReturning", "Escape1GameScenesceneChange"});
    }
    void TearDown() override {
        // The watcher is ended while the base fixture is still set up, before its teardown runs.
        watcher_.reset();
        pf::setTracing(false);
        DispatchTest::TearDown();
    }
    // The button with this tag inside a layer (items sit in menus of their own).
    static pf::Node* button(pf::Node* layer, int tag) {
        for (pf::Node* menu : layer->getChildren()) {
            if (pf::Node* item = menu->getChildByTag(tag)) return item;
        }
        return nullptr;
    }
    // The assertion leaves this helper alone, not the calling test. A missing button is reported
    // with its tag and the test goes on without the tap.
    void press(pf::Node* layer, int tag) {
        pf::Node* item = button(layer, tag);
        ASSERT_NE(item, nullptr) << tag;
        tap(SceneTest::centre(item));
    }
    // Null when the scene has no child 8 of this type, which is how the tests tell that the menu
    // has closed.
    static MenuGame1Layer* menu() {
        return dynamic_cast<MenuGame1Layer*>(scene()->getChildByTag(8));
    }
    static std::string caption(HelpLayer* help) {
        return dynamic_cast<pf::Label*>(help->getChildByTag(HelpLayer::kTagCaption))->getString();
    }
    static bool arrowShown(HelpLayer* help, int tag) {
        return help->getChildByTag(tag)->isVisible();
    }

    // Has to stay declared before watcher_, which holds a pointer to it: members are destroyed in
    // reverse order, so the watcher goes first.
    std::vector<std::string> posted_;
    std::optional<PostWatch> watcher_;
};

TEST_F(MenuHelpTest, HelpPagesBothWaysHidingTheArrowAtEachEnd) {
    start();
    scene()->makeHelpLayer();
    auto* help = dynamic_cast<HelpLayer*>(scene()->getChildByTag(12));
    ASSERT_NE(help, nullptr);
    const struct {
        const char* caption;
        bool previous, next;
    } pages[] = {
        {"(1/4)\n特定の箇所をタップする事により、次の場面に進んだり、\nアイテムを手にいれる事ができ"
         "ます。",
         false, true},
        {"(2/4)\nアイテムを1回タップすると、アイテムを選択する事ができます。\n選択した状態で特定"
         "の箇所をタップする事により、\nアイテムを使用する事ができます。",
         true, true},
        {"(3/4)\nアイテムを2回タップすると、アイテムを拡大できます。\n拡大されたアイテムをタップ"
         "する事により、\nアイテムを調べる事も出来ます。",
         true, true},
        {"(4/4)\nアイテムを拡大した状態で、\n他のアイテムを選びタップをすると、\nアイテムに対して"
         "別のアイテムを使う事ができます。",
         true, false},
    };
    // Pages count from 1 and the table from 0, hence page - 1. Page 1 expects no previous arrow
    // and page 4 no next arrow.
    auto check = [&](int page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(help->page(), page);
        EXPECT_EQ(caption(help), pages[page - 1].caption);
        EXPECT_EQ(help->getChildByTag(HelpLayer::kTagPicture)->pictureName(),
                  "helpImage" + std::to_string(page) + ".png");
        EXPECT_EQ(arrowShown(help, HelpLayer::kTagPrevious), pages[page - 1].previous);
        EXPECT_EQ(arrowShown(help, HelpLayer::kTagNext), pages[page - 1].next);
    };
    check(1);
    for (int page = 2; page <= 4; ++page) {
        press(help, HelpLayer::kTagNext);
        check(page);
        EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button2.mp3");
    }
    // Starts from page 4, where the loop above ended, so three presses lead back through 3 and 2
    // to 1.
    for (int page = 3; page >= 1; --page) {
        press(help, HelpLayer::kTagPrevious);
        check(page);
    }
    // A tap beside the buttons changes nothing and reaches nothing below.
    tap(centre(77));
    check(1);
    EXPECT_STREQ(scene()->currentView(), "bg4-1.png");
}

// The stored flag "member" tells the first close from later ones. While it is false, closing the
// help sets it and posts the return to the scene.
TEST_F(MenuHelpTest, TheFirstCloseStartsTheGameAndLaterOnesPostNothing) {
    store().setBool("member", false);
    start();
    scene()->makeHelpLayer();
    // Child 3 is the button that opens the menu. It stays hidden while the help is up and returns
    // with the notification.
    EXPECT_FALSE(scene()->getChildByTag(3)->isVisible());
    press(scene()->getChildByTag(12), HelpLayer::kTagClose);
    EXPECT_EQ(scene()->getChildByTag(12), nullptr);
    EXPECT_TRUE(store().getBool("member", false));
    EXPECT_EQ(posted_, std::vector<std::string>{"Escape1GameSceneReturning"});
    EXPECT_TRUE(scene()->getChildByTag(3)->isVisible());
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button.mp3");

    // Opened again from the menu of the started game: it returns to the open menu.
    posted_.clear();
    press(scene(), 3);
    ASSERT_NE(menu(), nullptr);
    press(menu(), MenuGame1Layer::kTagHelp);
    auto* help = dynamic_cast<HelpLayer*>(menu()->getChildByTag(MenuGame1Layer::kTagHelpLayer));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getLocalZOrder(), 7);
    // Leaves page 1 before closing, so that finding page 1 after the reopening means something.
    press(help, HelpLayer::kTagNext);
    press(help, HelpLayer::kTagClose);
    EXPECT_EQ(menu()->getChildByTag(MenuGame1Layer::kTagHelpLayer), nullptr);
    EXPECT_TRUE(posted_.empty());
    EXPECT_TRUE(store().getBool("member", false));
    // The menu is still open beneath the closed help, so the scene's own button must not come back
    // yet.
    EXPECT_FALSE(scene()->getChildByTag(3)->isVisible());
    // And reopened, it starts on page 1.
    press(menu(), MenuGame1Layer::kTagHelp);
    help = dynamic_cast<HelpLayer*>(menu()->getChildByTag(MenuGame1Layer::kTagHelpLayer));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->page(), 1);
}

TEST_F(MenuHelpTest, TheMenuShowsItsAdSpotAndTakesEveryTouch) {
    start();
    press(scene(), 3);
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(mentioned("trace: ad i-mobile show 341017"));
    EXPECT_EQ(menu()->getChildByTag(MenuGame1Layer::kTagPanel)->pictureName(), "mainframe1.png");
    const struct {
        int tag;
        const char* picture;
    } buttons[] = {{11, "menusubbutton1.png"},
                   {12, "menusubbutton3.png"},
                   {13, "menusubbutton2.png"},
                   {16, "menusubbutton5.png"}};
    for (const auto& b : buttons) {
        ASSERT_NE(button(menu(), b.tag), nullptr) << b.tag;
        EXPECT_EQ(button(menu(), b.tag)->pictureName(), b.picture);
    }
    // This point and the next lie outside the menu's buttons. The unchanged view and the empty
    // posted_ show that the taps went no further than the menu.
    tap(centre(77));
    tap({427, 20});
    EXPECT_STREQ(scene()->currentView(), "bg4-1.png");
    EXPECT_NE(menu(), nullptr);
    EXPECT_TRUE(posted_.empty());
}

// The hint button leaves the menu open, the close button returns to the scene, and the title
// button changes the scene without posting a return.
TEST_F(MenuHelpTest, EachMenuButtonDoesItsOneThing) {
    start();
    press(scene(), 3);
    // No server set: nothing to open.
    press(menu(), MenuGame1Layer::kTagHint);
    EXPECT_FALSE(mentioned("url："));
    EXPECT_TRUE(logged("no server set: no hint page"));
    Settings::current().server = "http://127.0.0.1:8080";
    press(menu(), MenuGame1Layer::kTagHint);
    // The settings are shared by the whole program, so the server is cleared right after the
    // press, before an assertion could end the test early.
    Settings::current().server.clear();
    EXPECT_TRUE(mentioned("url：http://127.0.0.1:8080/originalad/tollmere/help/"));
    ASSERT_NE(menu(), nullptr);

    press(menu(), MenuGame1Layer::kTagClose);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(posted_, std::vector<std::string>{"Escape1GameSceneReturning"});
    EXPECT_TRUE(scene()->getChildByTag(3)->isVisible());
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button.mp3");

    posted_.clear();
    press(scene(), 3);
    press(menu(), MenuGame1Layer::kTagTitle);
    EXPECT_EQ(posted_, std::vector<std::string>{"Escape1GameScenesceneChange"});
    // 90 ticks are 1.5 s, which gives the change to the title scene time to finish.
    tick(90);
    pf::Scene* running = pf::Director::get().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->mainLayer()->className(), "EscapeTitleScene");
}

}  // namespace
