// The explorer's pieces: the canonical store and the bytes of a state, and its player on the real
// game: putting a state back, what can be done there, the quit points an action passes and
// Continue after one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/app/app_delegate.h"
#include "game/state/init_user_service.h"
#include "host/explore/player.h"
#include "host/explore/state.h"
#include "platform/store.h"

namespace {

using explore::Action;
using explore::Entries;
using explore::State;

const pf::Store::Entry* find(const Entries& store, const std::string& key) {
    for (const auto& e : store) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

// A player cannot tell these apart: the selection (Continue clears it), messageProgress (written
// before it is read), the slots past the count (never read), the order of the box's items.
TEST(ExploreState, TheStoreLeavesOutWhatAPlayerCannotTellApart) {
    const Entries played = {
        {"ItemBoxNo1", "string", "item4_11"}, {"ItemBoxNo2", "string", "item4_2"},
        {"ItemBoxNo3", "string", "item4_9"},  {"itemBoxCount", "int", "2"},
        {"messageProgress", "int", "421"},    {"selectItem", "string", "item4_2"},
        {"stageProgress", "int", "1"},
    };
    const Entries other = {
        {"ItemBoxNo1", "string", "item4_2"}, {"ItemBoxNo2", "string", "item4_11"},
        {"itemBoxCount", "int", "2"},        {"messageProgress", "int", "460"},
        {"selectItem", "string", "NULL"},    {"stageProgress", "int", "1"},
    };
    const Entries canonical = explore::canonicalStore(played);
    EXPECT_EQ(canonical, explore::canonicalStore(other));
    EXPECT_EQ(find(canonical, "selectItem"), nullptr);
    EXPECT_EQ(find(canonical, "messageProgress"), nullptr);
    EXPECT_EQ(find(canonical, "ItemBoxNo3"), nullptr);
    ASSERT_NE(find(canonical, "ItemBoxNo1"), nullptr);
    EXPECT_EQ(find(canonical, "ItemBoxNo1")->value, "item4_2");  // the catalogue's order
    EXPECT_TRUE(std::is_sorted(canonical.begin(), canonical.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    // What a player can tell apart stays apart.
    Entries later = other;
    later.back().value = "2";
    EXPECT_NE(explore::canonicalStore(later), canonical);
}

TEST(ExploreState, EveryKindOfStateTravelsAsBytes) {
    State game;
    game.kind = State::Kind::Game;
    game.store = explore::canonicalStore({{"member", "bool", "true"},
                                          {"ItemBoxNo1", "string", "item4_3"},
                                          {"itemBoxCount", "int", "1"},
                                          {"someKeyNoTableKnows", "string", "x"}});
    game.screen.view = internViewName("bg4-1-2a.png");
    game.screen.returnView = internViewName("bg4-1-2a.png");
    game.screen.mainView = false;
    game.screen.controls = 19;
    State stuck;
    stuck.kind = State::Kind::Stuck;
    stuck.why = "the game never settles";
    State ending;
    ending.kind = State::Kind::Ending;
    ending.ending = 3;
    for (const State& s : {game, stuck, ending, State{}}) {
        const State back = explore::decode(explore::encode(s));
        EXPECT_EQ(back.kind, s.kind);
        EXPECT_EQ(back.store, s.store);
        EXPECT_EQ(back.screen, s.screen);
        EXPECT_EQ(back.ending, s.ending);
        EXPECT_EQ(back.why, s.why);
        EXPECT_EQ(explore::encode(back), explore::encode(s));
    }
    State moved = game;
    moved.screen.returnView = "";
    EXPECT_FALSE(explore::hashOf(explore::encode(moved)) == explore::hashOf(explore::encode(game)));
}

// One player for the tests below: the platform is one per process.
class ExplorePlayer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        host::Options options;
        options.assets = TOLLMERE_TEST_ASSETS;
        player = new explore::Player(options,
                                     [](const host::Options&) -> std::unique_ptr<pf::Application> {
                                         return std::make_unique<AppDelegate>();
                                     });
        ASSERT_TRUE(player->ok());
    }
    static void TearDownTestSuite() {
        delete player;
        player = nullptr;
    }

    // A new game's store on room 1 (the first-run values, a member).
    static Entries newGame() {
        pf::Store::get().load({});
        InitUserService::create()->UserFirstInit();
        pf::Store::get().setBool("member", true);
        pf::Store::get().setInt("storyProgress", 0);
        return explore::canonicalStore(pf::Store::get().entries());
    }

    static State at(const char* view, bool mainView, const Entries& store) {
        State s;
        s.kind = State::Kind::Game;
        s.store = store;
        s.screen.view = internViewName(view);
        s.screen.mainView = mainView;
        s.screen.controls = mainView ? 15 : 19;
        return s;
    }

    static const Action* first(const std::vector<Action>& actions, Action::Kind kind, int tag) {
        for (const Action& a : actions) {
            if (a.kind == kind && a.tag == tag) return &a;
        }
        return nullptr;
    }

    static explore::Player* player;
};
explore::Player* ExplorePlayer::player = nullptr;

TEST_F(ExplorePlayer, AStatePutBackOffersWhatThePlayerCanDoThere) {
    const State room1 = at("bg4-1.png", true, newGame());
    ASSERT_TRUE(player->restore(room1, {}, nullptr));
    const std::vector<Action> actions = player->actions(room1);
    for (int tag : {26, 27, 44, 77})
        EXPECT_NE(first(actions, Action::Kind::Tap, tag), nullptr) << tag;
    EXPECT_NE(first(actions, Action::Kind::Arrow, 5), nullptr);
    EXPECT_NE(first(actions, Action::Kind::Arrow, 6), nullptr);
    EXPECT_EQ(first(actions, Action::Kind::Arrow, 7), nullptr);  // no back arrow on a main view
    EXPECT_EQ(actions.back().kind, Action::Kind::Quit);

    const Action* tap = first(actions, Action::Kind::Tap, 27);
    const explore::Outcome o = player->perform(room1, *tap, nullptr);
    ASSERT_EQ(o.result.kind, State::Kind::Game);
    EXPECT_STREQ(o.result.screen.view, "bg4-1-2a.png");
    EXPECT_FALSE(o.result.screen.mainView);
    EXPECT_TRUE(o.quits.empty());  // walking writes nothing
}

// The organ's melody runs the whole turn to stage 2 in one action, and a quit can fall between
// its writes: Continue from there plays the turn again and arrives in stage 2 all the same.
TEST_F(ExplorePlayer, AQuitInTheTurnToStage2ContinuesIntoIt) {
    const State organ = at("bg4-1-2a-1a-1a.png", false, newGame());
    ASSERT_TRUE(player->restore(organ, {}, nullptr));
    const std::vector<Action> actions = player->actions(organ);
    const Action* melody = first(actions, Action::Kind::Solve, explore::kSolveSequence);
    ASSERT_NE(melody, nullptr);
    explore::Script script;
    const explore::Outcome o = player->perform(organ, *melody, &script);
    ASSERT_EQ(o.result.kind, State::Kind::Game);
    EXPECT_STREQ(o.result.screen.view, "bg4-7.png");
    EXPECT_EQ(find(o.result.store, "stageProgress")->value, "2");
    EXPECT_NE(std::find(o.played.begin(), o.played.end(), 421), o.played.end());
    EXPECT_NE(std::find(o.played.begin(), o.played.end(), 460), o.played.end());
    EXPECT_GT(script.lines().size(), 10u);
    // The organ opened, stage 2 not reached yet: a quit point of the action.
    const auto cut = std::find_if(o.quits.begin(), o.quits.end(), [](const Entries& store) {
        return find(store, "event404c")->value == "false" &&
               find(store, "stageProgress")->value == "1";
    });
    ASSERT_NE(cut, o.quits.end());

    State title;
    title.kind = State::Kind::Title;
    title.store = *cut;
    ASSERT_TRUE(player->restore(title, {}, nullptr));
    const std::vector<Action> again = player->actions(title);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].kind, Action::Kind::Continue);
    const explore::Outcome resumed = player->perform(title, again[0], nullptr);
    ASSERT_EQ(resumed.result.kind, State::Kind::Game);
    EXPECT_STREQ(resumed.result.screen.view, "bg4-7.png");
    EXPECT_EQ(find(resumed.result.store, "stageProgress")->value, "2");
    EXPECT_NE(std::find(resumed.played.begin(), resumed.played.end(), 460), resumed.played.end());
}

}  // namespace
