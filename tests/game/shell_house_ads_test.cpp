/*
 * Runs the title scene against a small loopback HTTP server and checks the two house-ad buttons
 * made from the downloaded pictures: where they stand, how they look when pressed, what a tap does
 * and what is logged when a picture does not come. A test fills a MakerServer with bodies by path,
 * then showTitle puts its address into Settings before it builds the scene, because the requests
 * go out from there. The frames run afterwards let the answers turn into menu nodes with tags 18
 * and 19. The last two tests start from the first splash instead, to cover its version check as
 * well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/scenes/splash_scenes.h"
#include "game/scenes/title_scene.h"
#include "game/state/keys.h"
#include "shell_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

constexpr float W = 854, H = 480;
constexpr char kVersion[] = "/originalad/tollmere/iosversion.txt";
constexpr char kAd1[] = "/originalad/img/tollmeread1a.png";
constexpr char kAd2[] = "/originalad/img/tollmeread2a.png";

using Bodies = std::map<std::string, std::string>;

// The maker's server: fixed bodies by path. A request for `held` is kept unanswered until
// `first` has been answered, so the two pictures come back in a known order. It gives up by
// itself after a few seconds.
class MakerServer {
  public:
    MakerServer(Bodies bodies, std::string first = {}, std::string held = {})
        : bodies_(std::move(bodies)), first_(std::move(first)), held_(std::move(held)) {}
    std::string address() const { return server_.url(); }
    std::vector<std::string> answered() const {
        std::lock_guard lock(mutex_);
        return answered_;
    }

  private:
    // If the held path comes in too early, its socket is parked with no reply; otherwise it is
    // answered at once. In the Ad2First case an early request for ad 1 waits, ad 2 is answered,
    // and only then is ad 1 released, so answered_ reads ad 2, ad 1. firstDone_ is set before the
    // release, so a held path that arrives later is not parked with nothing left to free it.
    void serve(testnet::LoopbackServer& server, int fd, const std::string& path) {
        if (path == held_ && !firstDone_) {
            server.hold(fd);
            return;
        }
        answer(fd, path);
        if (path == first_) {
            firstDone_ = true;
            for (int waiting : server.release()) answer(waiting, held_);
        }
    }
    // A path that is not in the map gets a 404 with a short body, which is how tests play a
    // missing picture: they leave it out of the map. The path is recorded before the reply goes
    // out, so a client that has its answer is already listed.
    void answer(int fd, const std::string& path) {
        auto it = bodies_.find(path);
        std::string body = it == bodies_.end() ? "not here" : it->second;
        std::string status = it == bodies_.end() ? "404 Not Found" : "200 OK";
        {
            // The lock covers only the list, not the network write after it, so answered() does
            // not wait for a slow reply.
            std::lock_guard lock(mutex_);
            answered_.push_back(path);
        }
        testnet::reply(fd, "HTTP/1.1 " + status +
                               "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body);
    }

    std::map<std::string, std::string> bodies_;
    std::string first_, held_;
    // Touched only in serve, which the server's callback runs. answered_ is also read by the test
    // body, hence the mutex for that one.
    bool firstDone_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> answered_;
    // Last, so that it stops before the rest goes.
    testnet::LoopbackServer server_{
        [this](testnet::LoopbackServer& s, int fd, const std::string& path) { serve(s, fd, path); },
        std::chrono::seconds(10)};
};

std::string picture(Uint32 rgba) {
    // PNG data contains zero bytes, so the string is built from the iterator range; building it
    // from a char pointer would stop at the first zero.
    std::vector<char> png = shell::pngBytes(64, 32, rgba);
    return std::string(png.begin(), png.end());
}

class HouseAdsTest : public ShellTest {
  protected:
    // Builds the title against the server and runs frames until both answers were handled.
    void showTitle(MakerServer& server) {
        // Must come before the scene is built, or the title would ask whatever address was set
        // before.
        Settings::current().server = server.address();
        run(EscapeTitleScene::scene());
        tick(2);
    }
    // Gives null when the menu is missing, holds anything but one child, or holds another kind of
    // item. One null check in a test therefore covers the whole structure.
    static pf::MenuItemSprite* adItem(int tag) {
        pf::Node* menu = mainLayer()->getChildByTag(tag);
        if (!menu || menu->getChildren().size() != 1) return nullptr;
        return dynamic_cast<pf::MenuItemSprite*>(menu->getChildren()[0]);
    }
};

struct OrderCase {
    const char* name;
    const char* first;
    const char* held;
};

class HouseAdsOrderTest : public HouseAdsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HouseAdsOrderTest, EachButtonComesUpAtItsPlace) {
    MakerServer server({{kAd1, picture(0xff0000ff)}, {kAd2, picture(0x00ff00ff)}}, GetParam().first,
                       GetParam().held);
    showTitle(server);
    // Confirms that the hold really produced the order this case is named after, before the
    // buttons are looked at.
    EXPECT_EQ(server.answered(), (std::vector<std::string>{GetParam().first, GetParam().held}));

    // With the 854 x 480 window the items belong at (68.32, 432) and (170.8, 432). The tag and
    // z-order must not depend on which answer came first.
    const struct {
        int tag, z;
        pf::Vec2 at;
    } ads[] = {{18, 9, {0.08f * W, 0.9f * H}}, {19, 10, {0.2f * W, 0.9f * H}}};
    for (const auto& ad : ads) {
        SCOPED_TRACE(ad.tag);
        pf::Node* menu = mainLayer()->getChildByTag(ad.tag);
        ASSERT_NE(dynamic_cast<pf::Menu*>(menu), nullptr);
        EXPECT_EQ(menu->getLocalZOrder(), ad.z);
        // The menu sits at the origin, so the item's own position is also its place on the layer.
        EXPECT_EQ(menu->getPosition(), pf::Vec2(0, 0));
        pf::MenuItemSprite* it = adItem(ad.tag);
        ASSERT_NE(it, nullptr);
        EXPECT_FLOAT_EQ(it->getPosition().x, ad.at.x);
        EXPECT_FLOAT_EQ(it->getPosition().y, ad.at.y);
        EXPECT_EQ(it->getContentSize(), pf::Size(64, 32));
        // Two sprites of the one downloaded picture.
        ASSERT_NE(it->getSelectedImage(), nullptr);
        EXPECT_NE(it->getSelectedImage(), it->getNormalImage());
        EXPECT_EQ(it->getSelectedImage()->getTexture(), it->getNormalImage()->getTexture());
    }
    EXPECT_EQ(linesStartingWith("画像データ取得失敗"), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, HouseAdsOrderTest,
                         ::testing::Values(OrderCase{"Ad1First", kAd1, kAd2},
                                           OrderCase{"Ad2First", kAd2, kAd1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdsTest, PressedItemShowsItsSelectedImage) {
    MakerServer server({{kAd1, picture(0xff0000ff)}, {kAd2, picture(0x00ff00ff)}});
    showTitle(server);
    pf::MenuItemSprite* it = adItem(18);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->pictureName(), "tollmeread1a.png");
    pf::Vec2 at = centre(it);
    pf::Touch t{0, at, at};
    // The touch is begun and ended by hand because a full tap would leave no moment to look at the
    // pressed state.
    pf::Director::get().getTouchDispatcher().touchBegan(t);
    EXPECT_TRUE(it->getSelectedImage()->isVisible());
    EXPECT_FALSE(it->getNormalImage()->isVisible());
    pf::Director::get().getTouchDispatcher().touchEnded(t);
    EXPECT_FALSE(it->getSelectedImage()->isVisible());
    EXPECT_TRUE(it->getNormalImage()->isVisible());
}

TEST_F(HouseAdsTest, TapOpensTheAdPageAndLeavesTheTitle) {
    MakerServer server({{kAd1, picture(0xff0000ff)}, {kAd2, picture(0x00ff00ff)}});
    showTitle(server);
    pf::Node* title = mainLayer();
    const shell::Entries before = shell::snapshot();
    for (auto [tag, page] : {std::pair{18, "/originalad/tollmere/android/ad1/"},
                             std::pair{19, "/originalad/tollmere/android/ad2/"}}) {
        // Cleared for each ad, so the count of one below belongs to this tap alone.
        lines_.clear();
        tapItem(tag);
        tick(10);
        EXPECT_EQ(linesStartingWith("url："), 1) << tag;
        EXPECT_TRUE(logged("url：" + server.address() + page)) << tag;
        EXPECT_EQ(mainLayer(), title);
    }
    // Opening an ad page must leave the saved data exactly as it was, not only keep the title on
    // screen.
    EXPECT_EQ(shell::snapshot(), before);
}

TEST_F(HouseAdsTest, GarbageBodyGivesOnlyTheOtherButton) {
    // This answer is a 200 whose body is no picture. The request itself succeeded, so no failure
    // line is expected, unlike the 404 in the next test.
    MakerServer server({{kAd1, picture(0xff0000ff)}, {kAd2, "<html>no picture</html>"}});
    showTitle(server);
    EXPECT_NE(adItem(18), nullptr);
    EXPECT_EQ(mainLayer()->getChildByTag(19), nullptr);
    EXPECT_EQ(linesStartingWith("画像データ取得失敗"), 0);
}

TEST_F(HouseAdsTest, MissingPictureLogsAndGivesNoButton) {
    MakerServer server(Bodies{{kAd2, picture(0x00ff00ff)}});  // ad 1 answers 404
    showTitle(server);
    EXPECT_EQ(mainLayer()->getChildByTag(18), nullptr);
    EXPECT_NE(adItem(19), nullptr);
    EXPECT_EQ(linesStartingWith("画像データ取得失敗 404 "), 1);
}

TEST_F(HouseAdsTest, OfflineStartLogsEachFailureAndTheTitleStillWorks) {
    run(Splash0Scene::scene());
    tick(30);
    ASSERT_EQ(sceneName(), "EscapeTitleScene");
    EXPECT_EQ(linesStartingWith("画像データ取得失敗 0 "), 2);
    // Counts lines by how they start, so the two picture failures, which have 画像 in front, are not
    // counted here. The single line is the version check's.
    EXPECT_EQ(linesStartingWith("データ取得失敗 0 "), 1);
    auto adCheck = pf::Store::get().entry(keys::kAdCheckFlag);
    ASSERT_TRUE(adCheck);
    // The failed version check leaves the flag stored as false. After a successful one the key is
    // not there at all, as the next test shows.
    EXPECT_EQ(adCheck->value, "false");
    EXPECT_EQ(mainLayer()->getChildByTag(18), nullptr);
    EXPECT_EQ(mainLayer()->getChildByTag(19), nullptr);

    tapItem(5);  // Continue
    tick();
    EXPECT_EQ(sceneName(), "SplashScene");
}

TEST_F(HouseAdsTest, VersionCheckSuccessWritesNothing) {
    MakerServer server(Bodies{{kVersion, "1.0\n"}});
    Settings::current().server = server.address();
    run(Splash0Scene::scene());
    tick(2);
    EXPECT_FALSE(pf::Store::get().has(keys::kAdCheckFlag));
    EXPECT_EQ(linesStartingWith("データ取得失敗"), 0);
}

}  // namespace
