// A fresh save-state store on a temporary file for each test, with the log kept quiet.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/state/keys.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/store.h"

class StateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pf::setLogSink([](std::string_view) {});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have '/' in their names, which the path would take for a directory.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps test programs running in parallel apart, and the test name
        // separates tests within one process.
        path_ = (std::filesystem::path(::testing::TempDir()) /
                 ("tollmere-state-" + std::to_string(getpid()) + "-" + name + ".db"))
                    .string();
        // A file left by an aborted run with the same process id would otherwise supply old
        // values.
        removeFiles();
        ASSERT_TRUE(store().open(path_));
    }

    void TearDown() override {
        // Drained while the store is still open, so objects released here can still use it.
        pf::AutoreleasePool::drain();
        store().close();
        removeFiles();
        pf::setLogSink(nullptr);
    }

    static pf::Store& store() { return pf::Store::get(); }

    // Puts exactly these keys into the box, slot 1 first.
    static void setBox(const std::vector<std::string>& items) {
        // Slots past the new items keep their old values; the count alone hides them.
        for (std::size_t i = 0; i < items.size(); ++i) {
            store().setString(keys::itemBoxSlot(static_cast<int>(i) + 1), items[i]);
        }
        store().setInt(keys::kItemBoxCount, static_cast<int>(items.size()));
    }

    // The box as the item screens see it: slots 1..count.
    static std::vector<std::string> box() {
        std::vector<std::string> items;
        const int n = store().getInt(keys::kItemBoxCount, 0);
        for (int i = 1; i <= n; ++i) {
            items.push_back(store().getString(keys::itemBoxSlot(i), keys::kEmptySlot));
        }
        return items;
    }

  private:
    void removeFiles() {
        // The error code overload keeps a missing file from throwing. SQLite's -wal and -shm files
        // must go too, since a leftover log could be replayed into the new database.
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
    }

    std::string path_;
};
