#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("save.db.damaged-", 0) == 0 && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            out.push_back(e.path());
        }
    }
    return out;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tollmere-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "save.db").string();
        listener_ = pf::addLogListener([this](std::string_view l) { logs_.emplace_back(l); });
    }
    void TearDown() override {
        pf::removeLogListener(listener_);
        store_.close();
        fs::remove_all(dir_);
    }

    // Runs one query on the file with SQLite itself, as an outside tool would.
    std::vector<std::vector<std::string>> query(const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::vector<std::vector<std::string>> rows;
        auto collect = [](void* user, int n, char** values, char**) {
            auto* out = static_cast<std::vector<std::vector<std::string>>*>(user);
            out->emplace_back();
            for (int i = 0; i < n; ++i) out->back().emplace_back(values[i] ? values[i] : "NULL");
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &rows, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }

    fs::path dir_;
    std::string path_;
    pf::Store store_;
    std::vector<std::string> logs_;
    int listener_ = 0;
};

TEST_F(StoreTest, ValuesSurviveReopening) {
    ASSERT_TRUE(store_.open(path_));
    store_.setBool("t", true);
    store_.setBool("f", false);
    store_.setInt("min", INT32_MIN);
    store_.setInt("max", INT32_MAX);
    store_.setInt("zero", 0);
    store_.setString("empty", "");
    store_.setString("text", "扉の鍵 'quoted'; DROP TABLE kv");
    store_.setString("retyped", "was a string");
    store_.setInt("retyped", 5);
    store_.close();
    ASSERT_TRUE(store_.open(path_));
    EXPECT_TRUE(store_.getBool("t", false));
    EXPECT_FALSE(store_.getBool("f", true));
    EXPECT_EQ(store_.getInt("min", 1), INT32_MIN);
    EXPECT_EQ(store_.getInt("max", 1), INT32_MAX);
    EXPECT_EQ(store_.getInt("zero", 1), 0);
    EXPECT_EQ(store_.getString("empty", "d"), "");
    EXPECT_EQ(store_.getString("text", ""), "扉の鍵 'quoted'; DROP TABLE kv");
    EXPECT_EQ(store_.getInt("retyped", 0), 5);
}

TEST_F(StoreTest, ReadOfAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(store_.open(path_));
    store_.setBool("b", true);
    store_.setInt("i", 1);
    store_.setString("s", "1");
    struct Case {
        const char* key;
        bool asBool;  // expected from getBool(key, false) / getInt(key, 42) / getString(key, "d")
        int asInt;
        const char* asString;
    };
    for (const Case& c : {Case{"b", true, 42, "d"}, Case{"i", false, 1, "d"},
                          Case{"s", false, 42, "1"}, Case{"absent", false, 42, "d"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store_.getBool(c.key, false), c.asBool);
        EXPECT_EQ(store_.getInt(c.key, 42), c.asInt);
        EXPECT_EQ(store_.getString(c.key, "d"), c.asString);
    }
    EXPECT_TRUE(store_.getBool("i", true)) << "an int is not a bool, even when it is 1";
}

TEST_F(StoreTest, HasAndRemove) {
    ASSERT_TRUE(store_.open(path_));
    store_.setString("k", "v");
    EXPECT_TRUE(store_.has("k"));
    EXPECT_FALSE(store_.has("other"));
    store_.remove("k");
    store_.remove("never-there");
    EXPECT_FALSE(store_.has("k"));
    EXPECT_EQ(store_.getString("k", "gone"), "gone");
}

TEST_F(StoreTest, EntriesAreSortedAndFormatted) {
    ASSERT_TRUE(store_.open(path_));
    store_.setString("b.name", "ミナ");
    store_.setInt("a.count", -12);
    store_.setBool("c.off", false);
    store_.setBool("B.on", true);
    std::vector<std::vector<std::string>> got;
    for (const auto& e : store_.entries()) got.push_back({e.key, e.type, e.value});
    std::vector<std::vector<std::string>> want = {{"B.on", "bool", "true"},
                                                  {"a.count", "int", "-12"},
                                                  {"b.name", "string", "ミナ"},
                                                  {"c.off", "bool", "false"}};
    EXPECT_EQ(got, want);
    auto one = store_.entry("a.count");
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->type, "int");
    EXPECT_EQ(one->value, "-12");
    EXPECT_FALSE(store_.entry("absent").has_value());
}

TEST_F(StoreTest, FileHoldsTheSchemaAndTypedRows) {
    ASSERT_TRUE(store_.open(path_));
    store_.setBool("flag", true);
    store_.setBool("off", false);
    store_.setInt("n", 7);
    store_.setString("s", "text");
    // Read while the store is still open: each write is already committed.
    auto schema = query("SELECT type, name, sql FROM sqlite_schema");
    ASSERT_EQ(schema.size(), 1u);
    EXPECT_EQ(schema[0][0], "table");
    EXPECT_EQ(schema[0][1], "kv");
    EXPECT_EQ(schema[0][2],
              "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,\n"
              "                 type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),\n"
              "                 value NOT NULL) WITHOUT ROWID");
    EXPECT_EQ(query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    auto rows = query("SELECT key, type, typeof(value), value FROM kv ORDER BY key");
    std::vector<std::vector<std::string>> want = {{"flag", "bool", "integer", "1"},
                                                  {"n", "int", "integer", "7"},
                                                  {"off", "bool", "integer", "0"},
                                                  {"s", "string", "text", "text"}};
    EXPECT_EQ(rows, want);
}

TEST_F(StoreTest, CreatesParentDirectories) {
    path_ = (dir_ / "a" / "b" / "save.db").string();
    ASSERT_TRUE(store_.open(path_));
    store_.setInt("n", 1);
    EXPECT_TRUE(fs::is_regular_file(path_));
    EXPECT_EQ(store_.path(), path_);
}

TEST_F(StoreTest, WithoutAFileReadsDefaultAndWritesAreDroppedWithOneLogLine) {
    EXPECT_FALSE(store_.isOpen());
    store_.setInt("n", 1);
    store_.setBool("b", true);
    store_.remove("n");
    EXPECT_EQ(store_.getInt("n", 3), 3);
    EXPECT_FALSE(store_.has("b"));
    EXPECT_TRUE(store_.entries().empty());
    EXPECT_EQ(logs_.size(), 1u);
}

// A file that is not a store is kept beside the new one, byte for byte.
TEST_F(StoreTest, FileThatIsNotAStoreIsMovedAside) {
    auto otherSchema = [this] {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE kv (key TEXT, value TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto corrupt = [this] {
        {
            pf::Store s;
            ASSERT_TRUE(s.open(path_));
            for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), "value");
        }
        std::string bytes = readFile(path_);
        ASSERT_GT(bytes.size(), 8192u);
        std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xff');  // kv's root page
        writeFile(path_, bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    std::vector<Case> cases = {
        {"garbage", [this] { writeFile(path_, std::string(3000, 'x') + "not a database"); }},
        {"short garbage", [this] { writeFile(path_, "hello"); }},
        {"other schema", otherSchema},
        {"corrupt", corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_.clear();
        c.make();
        std::string original = readFile(path_);

        ASSERT_TRUE(store_.open(path_));
        auto aside = asideFiles(dir_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readFile(aside[0]) == original) << "the moved file changed";
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find(path_), std::string::npos) << logs_[0];
        EXPECT_NE(logs_[0].find(aside[0].string()), std::string::npos) << logs_[0];
        store_.setString("fresh", "yes");
        EXPECT_EQ(store_.getString("fresh", ""), "yes");
        store_.close();
    }
}

TEST_F(StoreTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    writeFile(path_, std::string(1000, 'a'));
    ASSERT_TRUE(store_.open(path_));
    store_.close();
    writeFile(path_, std::string(1000, 'b'));
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
    ASSERT_TRUE(store_.open(path_));
    std::set<std::string> contents;
    for (const auto& p : asideFiles(dir_)) contents.insert(readFile(p));
    EXPECT_EQ(contents, (std::set<std::string>{std::string(1000, 'a'), std::string(1000, 'b')}));
}

// A child writes and reports each write that returned; it is killed mid-stream. Every
// reported write must be in the file.
TEST_F(StoreTest, KilledWriterLosesNoReturnedWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        pf::Store s;
        if (!s.open(path_)) _exit(2);
        for (int i = 0; i < 100000; ++i) {
            std::string key = "k" + std::to_string(i);
            if (i % 3 == 0) s.setInt(key, i);
            if (i % 3 == 1) s.setString(key, std::to_string(i));
            if (i % 3 == 2) s.setBool(key, i % 2 == 0);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<int> reported;
    int i;
    while (reported.size() < 60 && read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
    while (read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);
    close(fds[0]);

    ASSERT_GE(reported.size(), 60u);
    ASSERT_TRUE(store_.open(path_));
    for (int n : reported) {
        std::string key = "k" + std::to_string(n);
        SCOPED_TRACE(key);
        switch (n % 3) {
            case 0:
                EXPECT_EQ(store_.getInt(key, -1), n);
                break;
            case 1:
                EXPECT_EQ(store_.getString(key, ""), std::to_string(n));
                break;
            default:
                EXPECT_EQ(store_.getBool(key, n % 2 != 0), n % 2 == 0);
                break;
        }
    }
}

}  // namespace
