// The game's saves when the store fails: a full disk in the middle of an item change or of the
// first-run initialisation, and a save whose `member` was written with the wrong type.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/scenes/splash_scenes.h"
#include "game/state/game_service.h"
#include "game/state/init_user_service.h"
#include "platform/fatal.h"
#include "shell_fixture.h"
#include "state_fixture.h"
#include "tests/support/full_disk.h"

namespace {

using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;

Rows rows() {
    Rows out;
    for (const auto& e : pf::Store::get().entries()) out.emplace_back(e.key, e.type, e.value);
    return out;
}

void removeSave(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
}

class FullDiskTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        pf::clearFatalError();
    }
    void TearDown() override {
        testdisk::limit(-1);
        pf::clearFatalError();
        StateTest::TearDown();
    }

    // Runs `step` on the save `prepare` makes, with the disk full after 0, 256, 512 ... bytes,
    // until the step fits. After each run the reopened save holds all of the step or none of
    // it, and each failure named the save and the cause.
    void fillDiskDuring(const std::function<void()>& prepare, const std::function<void()>& step) {
        const std::string path = store().path();
        auto fresh = [&] {
            store().close();
            removeSave(path);
            ASSERT_TRUE(store().open(path));
            prepare();
            store().close();
            ASSERT_TRUE(store().open(path));
        };
        fresh();
        const Rows before = rows();
        step();
        const Rows after = rows();
        ASSERT_EQ(pf::fatalError(), nullptr);
        ASSERT_NE(before, after);

        int failures = 0;
        bool fitted = false;
        for (long long space = 0; !fitted && space < (1 << 20); space += 256) {
            SCOPED_TRACE("disk full after " + std::to_string(space) + " bytes");
            fresh();
            pf::clearFatalError();
            testdisk::limit(space);
            step();
            testdisk::limit(-1);
            const std::string* fatal = pf::fatalError();
            const std::string message = fatal ? *fatal : std::string();
            store().close();
            ASSERT_TRUE(store().open(path));
            fitted = message.empty();
            if (fitted) {
                EXPECT_EQ(rows(), after);
            } else {
                ++failures;
                EXPECT_EQ(rows(), before);
                EXPECT_NE(message.find(path), std::string::npos) << message;
                EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
            }
        }
        EXPECT_TRUE(fitted);
        EXPECT_GT(failures, 0);
    }

    static void firstRun() { InitUserService::create()->UserFirstInit(); }
    static GameService& items() { return *GameService::create(); }
};

TEST_F(FullDiskTest, ItemChangeIsSavedWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::vector<std::string> box;
        std::function<void()> step;
    };
    const std::vector<Case> cases = {
        {"pickup", {"item4_1"}, [] { items().addItemService("item4_2"); }},
        {"pickup into an empty box", {}, [] { items().addItemService("item4_1"); }},
        {"item taken away",
         {"item4_1", "item4_2", "item4_1"},
         [] { items().lostItemService("item4_1"); }},
        {"item turned", {"item4_2", "item4_3"}, [] { items().changeItemService("item4_3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillDiskDuring(
            [&] {
                firstRun();
                store().setBool(keys::kMember, true);
                setBox(c.box);
            },
            c.step);
    }
}

TEST_F(FullDiskTest, FirstRunInitialisationIsSavedWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"fresh save", [] {}},
        {"over a started game",
         [] {
             firstRun();
             store().setBool(keys::kMember, true);
             store().setInt(keys::kStageProgress, 3);
             store().setBool("event402a", false);
             store().setBool(keys::kTrueEndingFlag, true);
             setBox({"item4_1", "item4_3"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillDiskDuring(c.prepare, firstRun);
    }
}

// On Continue a `member` stored as the text '1' once read as false, and the first-run reset
// that followed overwrote the progress. Now the read stops the game and the save stays as it was.
class MistypedSaveTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        pf::clearFatalError();
    }
    void TearDown() override {
        pf::clearFatalError();
        ShellTest::TearDown();
    }
};

TEST_F(MistypedSaveTest, MistypedMemberStopsTheGameAndKeepsTheProgress) {
    freshGame();
    store().setInt(keys::kStageProgress, 3);
    setBox({"item4_1"});
    const std::string path = store().path();
    store().close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = '1' WHERE key = 'member'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(store().open(path));
    const Rows before = rows();

    run(SplashScene::scene());
    tick(30);
    const std::string* fatal = pf::fatalError();
    ASSERT_NE(fatal, nullptr);
    EXPECT_NE(fatal->find("member"), std::string::npos) << *fatal;
    EXPECT_NE(fatal->find("'1'"), std::string::npos) << *fatal;
    store().close();
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(rows(), before);
}

}  // namespace
