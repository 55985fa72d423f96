// The store: values and their types, the file other tools read, damaged and held files, scopes of
// writes, full disks and killed writers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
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

#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/support/full_disk.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that contents can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the bytes are readable as soon as this returns.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Finds the saves that were moved aside, by their name prefix. The -wal and -shm companions are
// left out so that one moved save counts once. The order is whatever the directory gives, so
// callers compare counts or sets.
std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (name.rfind("save.db.damaged-", 0) == 0 && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            out.push_back(e.path());
        }
    }
    return out;
}

// Gives each test its own directory, a closed store, an empty log and no fatal error. path_ is
// only a name at first: the file appears when a test makes it or opens the store. The fatal error
// and the disk limit live outside the fixture, so they have to be reset here or they would reach
// the next test.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tollmere-store-XXXXXX").string();
        // mkdtemp writes the real name over the six X's, so it needs the string's own buffer, and
        // tmpl is the directory's path only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "save.db").string();
        listener_ = pf::addLogListener([this](std::string_view l) { logs_.emplace_back(l); });
        pf::clearFatalError();
    }
    void TearDown() override {
        // The order matters: the limit is lifted before the store closes, and the store closes
        // before its directory is deleted. The listener holds a pointer to this fixture, so it
        // cannot be left registered.
        testdisk::limit(-1);
        pf::removeLogListener(listener_);
        store_.close();
        pf::clearFatalError();
        fs::remove_all(dir_);
    }

    // Makes the file as another tool would: the given schema (the documented one by default),
    // then the SQL.
    void makeStore(const std::string& sql, const std::string& schema = kDocumentedSchema) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // The statements run in this order, so the table exists before the rows go in. The journal
        // mode is kept in the file itself, and later connections find it there.
        std::string all = "PRAGMA journal_mode=WAL; " + schema + "; " + sql;
        EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // SQLite allocates the message, so SQLite has to free it; a null pointer is fine here.
        // Closing the last connection then folds the write-ahead log into the main file, so the
        // file alone holds everything.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // SQLite keeps the text of a CREATE TABLE as it was written, line breaks included.
    // FileHoldsTheSchemaAndTypedRows spells out the same text for what the store itself creates,
    // so a change to the schema has to be made in both places.
    static constexpr const char* kDocumentedSchema =
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,\n"
        "                 type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),\n"
        "                 value NOT NULL) WITHOUT ROWID";

    // Runs one query on the file with SQLite itself, as an outside tool would.
    std::vector<std::vector<std::string>> query(const std::string& sql) {
        sqlite3* db = nullptr;
        // Read-only, so a missing file is an error and not a new empty database. The store must be
        // closed first, since an open one makes outside readers fail with SQLITE_BUSY.
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::vector<std::vector<std::string>> rows;
        // Captures nothing, because sqlite3_exec takes a plain function pointer; the rows are
        // reached through the user argument instead.
        auto collect = [](void* user, int n, char** values, char**) {
            auto* out = static_cast<std::vector<std::vector<std::string>>*>(user);
            out->emplace_back();
            // Each value arrives as text, whatever its storage class, so queries that care ask for
            // typeof(value) too. SQL NULL arrives as a null pointer, which a std::string cannot be
            // built from.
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
    // Filled by the listener with each line logged between SetUp and TearDown; tests that loop
    // over cases clear it for each case.
    std::vector<std::string> logs_;
    int listener_ = 0;
};

// Closing in the middle makes the reads depend on what reached the file. Each read passes a
// default that differs from the stored value, so a lost key cannot pass for a kept one: "zero"
// holds 0 and is read with default 1.
TEST_F(StoreTest, ValuesSurviveReopening) {
    ASSERT_TRUE(store_.open(path_));
    store_.setBool("t", true);
    store_.setBool("f", false);
    store_.setInt("min", INT32_MIN);
    store_.setInt("max", INT32_MAX);
    store_.setInt("zero", 0);
    store_.setString("empty", "");
    // The quotes and the semicolon would end the statement early if the value were pasted into the
    // SQL.
    store_.setString("text", "扉の鍵 'quoted'; DROP TABLE kv");
    store_.setString("retyped", "was a string");
    // A write of another type must replace the type along with the value; if the old type stayed,
    // the getInt below would be a fatal error.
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

// A key holding another type than the read asks for is not taken for an absent key: the read
// stops the game naming the key, and nothing is written after it.
TEST_F(StoreTest, ReadOfAnotherTypeIsAFatalErrorNamingTheKey) {
    struct Case {
        const char* row;  // VALUES of the stored row
        std::function<void(pf::Store&)> read;
        const char* found;  // in the message
    };
    // Both halves of a row count: the type must be the one asked for, and the value must fit it.
    // ('bool', 2) has the right type but is neither 0 nor 1, and 1099511627776 is 2 to the power
    // 40, too large for a 32-bit int. Each read still returns the default it was given.
    const std::vector<Case> cases = {
        {"('member', 'bool', '1')", [](pf::Store& s) { EXPECT_FALSE(s.getBool("member", false)); },
         "the text '1'"},
        {"('member', 'string', 'true')",
         [](pf::Store& s) { EXPECT_TRUE(s.getBool("member", true)); }, "type 'string'"},
        {"('member', 'bool', 2)", [](pf::Store& s) { EXPECT_FALSE(s.getBool("member", false)); },
         "the integer 2"},
        {"('member', 'int', 1)", [](pf::Store& s) { EXPECT_FALSE(s.getBool("member", false)); },
         "type 'int'"},
        {"('member', 'int', 1099511627776)",
         [](pf::Store& s) { EXPECT_EQ(s.getInt("member", 7), 7); }, "1099511627776"},
        {"('member', 'int', 1.5)", [](pf::Store& s) { EXPECT_EQ(s.getInt("member", 7), 7); },
         "the real number 1.5"},
        {"('member', 'string', 5)",
         [](pf::Store& s) { EXPECT_EQ(s.getString("member", "d"), "d"); }, "the integer 5"},
        {"('member', 'bool', 1)", [](pf::Store& s) { EXPECT_EQ(s.getString("member", "d"), "d"); },
         "type 'bool'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Removing the whole directory also takes any -wal or -shm file of the previous case,
        // which SQLite would otherwise apply to the new file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        makeStore(std::string("INSERT INTO kv VALUES ") + c.row + ", ('other', 'int', 3)");
        // Taken before the store opens, because the open store locks other readers out.
        // typeof(value) is included because the text '1' and the integer 1 look the same once they
        // are turned into strings.
        const auto before = query("SELECT key, type, typeof(value), value FROM kv ORDER BY key");
        pf::clearFatalError();
        ASSERT_TRUE(store_.open(path_));
        c.read(store_);
        const std::string* fatal = pf::fatalError();
        ASSERT_NE(fatal, nullptr);
        EXPECT_NE(fatal->find("member"), std::string::npos) << *fatal;
        EXPECT_NE(fatal->find(path_), std::string::npos) << *fatal;
        EXPECT_NE(fatal->find(c.found), std::string::npos) << *fatal;
        // What a caller does with the default never reaches the file.
        store_.setBool("member", false);
        // This row is sound and its type matches, so finding it still at 3 shows that the stop
        // covers the whole store and not just the key that failed.
        store_.setInt("other", 4);
        EXPECT_EQ(store_.failure(), *fatal);
        store_.close();
        EXPECT_EQ(query("SELECT key, type, typeof(value), value FROM kv ORDER BY key"), before);
    }
}

TEST_F(StoreTest, AbsentKeyReadsAsTheDefault) {
    ASSERT_TRUE(store_.open(path_));
    EXPECT_TRUE(store_.getBool("absent", true));
    EXPECT_EQ(store_.getInt("absent", 42), 42);
    EXPECT_EQ(store_.getString("absent", "d"), "d");
    EXPECT_FALSE(store_.has("absent"));
    // Null means that no fatal error was raised: an absent key is an ordinary case, unlike a key
    // of another type.
    EXPECT_EQ(pf::fatalError(), nullptr);
}

TEST_F(StoreTest, HasAndRemove) {
    ASSERT_TRUE(store_.open(path_));
    store_.setString("k", "v");
    EXPECT_TRUE(store_.has("k"));
    EXPECT_FALSE(store_.has("other"));
    store_.remove("k");
    // Removing a key that does not exist has to leave the store working, as the reads after it
    // show.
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
    // The order is by byte value and not alphabetical: "B.on" comes first because capital letters
    // precede small ones in ASCII. The values are display text, so a bool reads "true" or "false"
    // here although the file holds 1 or 0.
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
    store_.close();
    auto schema = query("SELECT type, name, sql FROM sqlite_schema");
    // The table is the only entry because it is WITHOUT ROWID. In an ordinary table the text
    // primary key would add an automatic index, and with it a second row here.
    ASSERT_EQ(schema.size(), 1u);
    EXPECT_EQ(schema[0][0], "table");
    EXPECT_EQ(schema[0][1], "kv");
    EXPECT_EQ(schema[0][2],
              "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,\n"
              "                 type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),\n"
              "                 value NOT NULL) WITHOUT ROWID");
    // Write-ahead logging is recorded in the file header, so a new connection still reports it
    // after the store has closed.
    EXPECT_EQ(query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    auto rows = query("SELECT key, type, typeof(value), value FROM kv ORDER BY key");
    // Bools are stored as the integers 1 and 0, so only the type column tells a bool from an int.
    std::vector<std::vector<std::string>> want = {{"flag", "bool", "integer", "1"},
                                                  {"n", "int", "integer", "7"},
                                                  {"off", "bool", "integer", "0"},
                                                  {"s", "string", "text", "text"}};
    EXPECT_EQ(rows, want);
}

TEST_F(StoreTest, CreatesParentDirectories) {
    // Neither a nor b exists yet, so the open has to create both levels before SQLite can create
    // the file.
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
    // Two sets and a remove were dropped but only the first is reported, and the reads add no line
    // of their own.
    EXPECT_EQ(logs_.size(), 1u);
}

// A file that is not a store is kept beside the new one, byte for byte.
TEST_F(StoreTest, FileThatIsNotAStoreIsMovedAside) {
    // A table with the right name but without the type column and its check. The name alone does
    // not make a file a store.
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
            // 400 rows push the file past 8192 bytes, so that the range overwritten below exists.
            // The block ends the store's life before the file is read back.
            for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), "value");
        }
        std::string bytes = readFile(path_);
        ASSERT_GT(bytes.size(), 8192u);
        // With 4096-byte pages this is exactly page 2. Page 1, with the file header and the
        // schema, stays intact, so the file still looks like a store until the table itself is
        // read.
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
        {"no kv table", [this] { makeStore("", "CREATE TABLE notes (key, value)"); }},
        {"typed value column",
         [this] {
             // Declared as TEXT, the value column would turn the integer 1 into the text '1',
             // which getBool refuses. The column must have no type, so that integers stay
             // integers.
             makeStore("",
                       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
                       "CHECK (type IN ('bool', 'int', 'string')), value TEXT NOT NULL)");
         }},
        {"extra column",
         [this] {
             makeStore("",
                       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
                       "CHECK (type IN ('bool', 'int', 'string')), value NOT NULL, at INT)");
         }},
        {"no type check",
         [this] {
             makeStore("",
                       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                       "value NOT NULL)");
         }},
        {"another type check",
         [this] {
             // The list lacks 'string', so SQLite would reject each string the store tried to
             // write.
             makeStore("",
                       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
                       "CHECK (type IN ('bool', 'int')), value NOT NULL)");
         }},
        {"corrupt", corrupt},
        // Two bytes cleared, the page-1 cell count: the schema reads as empty.
        {"schema read as empty",
         [&] {
             {
                 pf::Store s;
                 ASSERT_TRUE(s.open(path_));
                 s.setInt("stageProgress", 3);
             }
             std::string bytes = readFile(path_);
             // The file header takes the first 100 bytes, and the page header after it keeps its
             // cell count at offset 3, hence bytes 103 and 104. SQLite then reports no tables and
             // no error, so an empty schema in an existing file has to count as damage too.
             bytes[103] = bytes[104] = '\0';
             writeFile(path_, bytes);
         }},
        {"database without tables", [this] { makeStore("", "VACUUM"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_.clear();
        c.make();
        // Read before the open, since the open moves this file away and puts a new one at the same
        // path.
        std::string original = readFile(path_);

        ASSERT_TRUE(store_.open(path_));
        auto aside = asideFiles(dir_);
        ASSERT_EQ(aside.size(), 1u);
        // Compared as a bool, so that a mismatch prints the short message and not thousands of raw
        // bytes.
        EXPECT_TRUE(readFile(aside[0]) == original) << "the moved file changed";
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find(path_), std::string::npos) << logs_[0];
        EXPECT_NE(logs_[0].find(aside[0].string()), std::string::npos) << logs_[0];
        // Moving the old file aside is only half of it: the store that takes its place must accept
        // writes at once.
        store_.setString("fresh", "yes");
        EXPECT_EQ(store_.getString("fresh", ""), "yes");
        store_.close();
    }
}

// Files SQLite reads fine and whose kv table has the store's columns and check are stores,
// whatever else they hold and however their SQL is spelled.
TEST_F(StoreTest, AnyFileWithTheKvTableIsAStore) {
    // Has no semicolon at its end, so each extra part below begins with one. With makeStore's own
    // prefix, the order is journal mode, schema, rows, extra.
    const std::string rows = "INSERT INTO kv VALUES ('member', 'bool', 1), ('n', 'int', 5)";
    struct Case {
        const char* name;
        std::string schema;
        std::string extra;
    };
    // The table is judged by its meaning and not its text. SQLite ignores the case of keywords and
    // names, accepts several kinds of quotes around a name, and gives the same check whatever the
    // order of the list. WITHOUT ROWID is not required either: the last case lacks it.
    const std::vector<Case> cases = {
        {"as documented", kDocumentedSchema, ""},
        {"analyzed", kDocumentedSchema, "; ANALYZE"},
        {"extra index", kDocumentedSchema, "; CREATE INDEX kv_type ON kv (type)"},
        {"another table", kDocumentedSchema, "; CREATE TABLE notes (text)"},
        {"on one line",
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
         "('bool', 'int', 'string')), value NOT NULL) WITHOUT ROWID",
         ""},
        {"quoted names",
         "CREATE TABLE \"kv\" (\"key\" text primary key not null, [type] Text Not Null "
         "check (`type` in ('string', 'bool', 'int')), 'value' not null) without rowid",
         ""},
        {"upper-case table with a named check",
         "CREATE TABLE KV (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value NOT NULL, "
         "CONSTRAINT types CHECK (type IN ('bool', 'int', 'string')))",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_.clear();
        makeStore(rows + c.extra, c.schema);
        ASSERT_TRUE(store_.open(path_));
        EXPECT_TRUE(asideFiles(dir_).empty());
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(logs_.empty()) << logs_.front();
        EXPECT_TRUE(store_.getBool("member", false));
        EXPECT_EQ(store_.getInt("n", 0), 5);
        store_.setString("s", "written");
        store_.close();
        // A second open shows that the store's own write left the file acceptable, whatever
        // spelling its schema has.
        ASSERT_TRUE(store_.open(path_));
        EXPECT_EQ(store_.getString("s", ""), "written");
        EXPECT_EQ(pf::fatalError(), nullptr);
        store_.close();
    }
}

// The game holds its save for the whole run: a second copy of the game, or any program that
// already holds the file, makes the open fail at once with a clear message, and the file is
// left as it was.
TEST_F(StoreTest, SaveHeldByAnotherWriterFailsTheOpen) {
    struct Case {
        const char* name;
        // Takes hold of the file; the returned function lets go.
        std::function<std::function<void()>()> hold;
    };
    const std::vector<Case> cases = {
        {"a second store",
         [this] {
             // The store has to outlive this lambda, and std::function needs something it can
             // copy. The shared pointer gives both: the returned function keeps the store open
             // until it is called and destroyed.
             auto other = std::make_shared<pf::Store>();
             EXPECT_TRUE(other->open(path_));
             return std::function<void()>([other] { other->close(); });
         }},
        {"a writer in a transaction",
         [this] {
             sqlite3* db = nullptr;
             sqlite3_open(path_.c_str(), &db);
             // IMMEDIATE takes the write lock now, where a plain BEGIN would wait for the first
             // statement. Closing the connection rolls the empty transaction back and frees the
             // lock.
             EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
             return std::function<void()>([db] { sqlite3_close(db); });
         }},
        {"another process",
         [this] {
             int fds[2];
             EXPECT_EQ(pipe(fds), 0);
             pid_t child = fork();
             if (child == 0) {
                 // The child must not return into the test runner, or the remaining tests would
                 // run twice. It either waits to be killed or leaves through _exit, which skips
                 // the exit handlers copied from the parent.
                 pf::Store s;
                 char ok = s.open(path_) ? 1 : 0;
                 if (write(fds[1], &ok, 1) != 1) _exit(3);
                 while (true) pause();  // until killed
             }
             char ok = 0;
             // Blocks until the child has reported, so the parent cannot try the file before the
             // child holds it.
             EXPECT_EQ(read(fds[0], &ok, 1), 1);
             EXPECT_EQ(ok, 1);
             return std::function<void()>([child, fds] {
                 // A killed process cannot close its store, but the system drops its file locks
                 // when it ends. Waiting for the child makes sure that has happened before the
                 // test opens the file again.
                 kill(child, SIGKILL);
                 waitpid(child, nullptr, 0);
                 close(fds[0]);
                 close(fds[1]);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        makeStore("INSERT INTO kv VALUES ('member', 'bool', 1)");
        std::function<void()> release = c.hold();
        EXPECT_FALSE(store_.open(path_));
        EXPECT_FALSE(store_.isOpen());
        EXPECT_NE(store_.openError().find(path_), std::string::npos) << store_.openError();
        EXPECT_NE(store_.openError().find("in use by another program"), std::string::npos)
            << store_.openError();
        release();
        // A file in use must not be taken for a damaged one: it stays at its path, and the same
        // store object opens it once the holder has let go.
        EXPECT_TRUE(asideFiles(dir_).empty());
        ASSERT_TRUE(store_.open(path_));
        EXPECT_TRUE(store_.getBool("member", false));
        store_.close();
    }
}

// While the game runs, nobody else reads or writes its save; once it closes, tools can.
TEST_F(StoreTest, OpenStoreKeepsOutsideReadersOut) {
    ASSERT_TRUE(store_.open(path_));
    store_.setInt("n", 1);
    sqlite3* db = nullptr;
    // This succeeds although the file is locked, because SQLite does not read the file until the
    // first statement. No busy timeout is set, so the SELECT fails at once instead of waiting.
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT * FROM kv", nullptr, nullptr, nullptr), SQLITE_BUSY);
    sqlite3_close(db);
    store_.close();
    EXPECT_EQ(query("SELECT value FROM kv WHERE key = 'n'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

// The writes of one scope commit together at its outermost end; a write outside any scope
// commits alone. On a full disk the failed part leaves no trace, the error names the save and
// the cause, and nothing is written after it, even once there is room again.
TEST_F(StoreTest, FullDiskLosesTheWholeScopeAndStopsTheWrites) {
    // kept is the whole table after the case, as text. key is the one the message must name: the
    // first key written in the step that failed, which need not be the write that met the full
    // disk.
    struct Case {
        const char* name;
        std::function<void(pf::Store&)> writes;
        std::vector<std::vector<std::string>> kept;  // rows of a, b, c afterwards
        const char* key;                             // the first key of the step
    };
    const std::vector<Case> cases = {
        {"single write",
         [](pf::Store& s) {
             testdisk::limit(0);
             s.setInt("b", 2);
         },
         {{"a", "0"}},
         "b"},
        {"scope",
         [](pf::Store& s) {
             testdisk::limit(0);
             // Created after the limit is set; the scope ends with the lambda, and there the
             // commit of both writes fails.
             pf::Store::Transaction scope(s);
             s.setInt("a", 1);
             s.setInt("b", 2);
         },
         {{"a", "0"}},
         "a"},
        {"nested scopes",
         [](pf::Store& s) {
             pf::Store::Transaction outer(s);
             {
                 // Ending an inner scope commits nothing. a and b are written while there is still
                 // room, but they wait for outer's end, by which time the disk is full. All three
                 // writes are lost and the message names a.
                 pf::Store::Transaction inner(s);
                 s.setInt("a", 1);
             }
             s.batch([&] { s.setInt("b", 2); });
             testdisk::limit(0);
             s.setInt("c", 3);
         },
         {{"a", "0"}},
         "a"},
        {"scope after a committed write",
         [](pf::Store& s) {
             // Outside any scope, so it is committed before the limit falls and must survive. The
             // failed step is only the batch, and its first key is b.
             s.setInt("a", 1);
             testdisk::limit(0);
             s.batch([&] {
                 s.setInt("b", 2);
                 s.setInt("c", 3);
             });
         },
         {{"a", "1"}},
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pf::clearFatalError();
        makeStore("INSERT INTO kv VALUES ('a', 'int', 0)");
        ASSERT_TRUE(store_.open(path_));
        c.writes(store_);
        const std::string* fatal = pf::fatalError();
        ASSERT_NE(fatal, nullptr);
        EXPECT_NE(fatal->find(path_), std::string::npos) << *fatal;
        EXPECT_NE(fatal->find("disk is full"), std::string::npos) << *fatal;
        EXPECT_NE(fatal->find(std::string("cannot save ") + c.key + " in the save " + path_),
                  std::string::npos)
            << *fatal;
        testdisk::limit(-1);
        // There is room again, yet this write has to be dropped as well: no case expects a row for
        // c. Going on after a lost write would leave a save that mixes two moments.
        store_.setInt("c", 9);
        store_.close();
        EXPECT_EQ(query("SELECT key, value FROM kv ORDER BY key"), c.kept);
    }
}

// Devices, pipes and folders are no saves: refused with what they are, and nothing is left beside
// them.
TEST_F(StoreTest, PathsThatCannotHoldASaveAreRefusedAndLeaveNothing) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder");
    // An ordinary file that the last case uses as if it were a folder, which makes the system
    // answer "Not a directory".
    writeFile(dir_ / "file", "x");
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {"/dev/null", "is a device, not a file"},
        {"/dev/full", "is a device, not a file"},
        {fifo.string(), "is a pipe, not a file"},
        {(dir_ / "folder").string(), "is a folder, not a file"},
        {(dir_ / "file" / "save.db").string(), "Not a directory"},
    };
    // Collects every path below the test directory, so that comparing two listings shows anything
    // an open left behind, at any depth.
    auto listing = [this] {
        std::set<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) out.insert(e.path());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::set<fs::path> before = listing();
        EXPECT_FALSE(store_.open(c.path));
        EXPECT_NE(store_.openError().find(c.why), std::string::npos) << store_.openError();
        EXPECT_NE(store_.openError().find(c.path), std::string::npos) << store_.openError();
        // The device paths lie outside the test directory, where the listing cannot see, so the
        // names SQLite would use for its companion files are checked directly.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            EXPECT_FALSE(fs::exists(c.path + suffix)) << suffix;
        }
        EXPECT_EQ(listing(), before);
    }
}

TEST_F(StoreTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    writeFile(path_, std::string(1000, 'a'));
    ASSERT_TRUE(store_.open(path_));
    store_.close();
    writeFile(path_, std::string(1000, 'b'));
    // Leftovers of the store just closed must not be applied to the new bytes. fs::remove only
    // returns false for a file that is not there, so this works whether or not closing removed
    // them.
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
    ASSERT_TRUE(store_.open(path_));
    // Compares contents and not names, so the test does not depend on how the moved files are
    // numbered or in which order they are listed.
    std::set<std::string> contents;
    for (const auto& p : asideFiles(dir_)) contents.insert(readFile(p));
    EXPECT_EQ(contents, (std::set<std::string>{std::string(1000, 'a'), std::string(1000, 'b')}));
}

// A child writes and reports each write (or scope of three writes) that returned; it is killed
// mid-stream. Every reported write must be in the file, and a scope is there whole or not at
// all.
TEST_F(StoreTest, KilledWriterLosesNoReturnedWrite) {
    for (bool scoped : {false, true}) {
        SCOPED_TRACE(scoped ? "scopes" : "single writes");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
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
                if (scoped) {
                    s.batch([&] {
                        // The three rows of k12 are k12.slot holding "k12", k12.count holding 12,
                        // and k12 itself holding true. Each can be worked out from the key, which
                        // lets the parent check them.
                        s.setString(key + ".slot", key);
                        s.setInt(key + ".count", i);
                        s.setBool(key, true);
                    });
                } else {
                    // The type follows from i % 3, so the parent can work out each row from its
                    // number alone: 3 is the int 3, 4 the string "4", and 5 the bool false, since
                    // 5 is odd.
                    if (i % 3 == 0) s.setInt(key, i);
                    if (i % 3 == 1) s.setString(key, std::to_string(i));
                    if (i % 3 == 2) s.setBool(key, i % 2 == 0);
                }
                // Sent only after the store call has returned, so a number in the pipe stands for
                // a finished write.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            _exit(0);
        }
        // The parent must drop its copy of the write end. While any copy is open the pipe never
        // reports its end, and the loop that drains it after the kill would hang.
        close(fds[1]);
        std::vector<int> reported;
        int i;
        while (reported.size() < 60 && read(fds[0], &i, sizeof i) == sizeof i) {
            reported.push_back(i);
        }
        // 60 reports are enough to be sure that the child is in the middle of its writes. Those
        // already in the pipe at this moment are still read below, since their writes had returned
        // as well.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that ended by itself, for instance with code 2 because its open failed, would
        // prove nothing about being killed.
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        while (read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);
        close(fds[0]);

        ASSERT_GE(reported.size(), 60u);
        // The child never closed its store, so this open also has to recover what is still only in
        // the write-ahead log.
        ASSERT_TRUE(store_.open(path_));
        for (int n : reported) {
            std::string key = "k" + std::to_string(n);
            SCOPED_TRACE(key);
            if (scoped) {
                EXPECT_TRUE(store_.getBool(key, false));
            } else if (n % 3 == 0) {
                EXPECT_EQ(store_.getInt(key, -1), n);
            } else if (n % 3 == 1) {
                EXPECT_EQ(store_.getString(key, ""), std::to_string(n));
            } else {
                // The default is the opposite of the expected value: for 5 the row holds false and
                // the default is true, so a missing row fails the check.
                EXPECT_EQ(store_.getBool(key, n % 2 != 0), n % 2 == 0);
            }
        }
        if (scoped) {
            // Including the scope that was cut short: each key's three rows or none.
            for (const auto& e : store_.entries()) {
                // The bool row carries the plain key, from which the names of the other two
                // follow. For k12, substr(1) gives "12", which must equal the count.
                if (e.type != "bool") continue;
                SCOPED_TRACE(e.key);
                EXPECT_EQ(store_.getString(e.key + ".slot", ""), e.key);
                EXPECT_EQ(std::to_string(store_.getInt(e.key + ".count", -1)), e.key.substr(1));
            }
        }
        store_.close();
    }
}

// A store in memory reads and writes as a file store does, counts its writes, and takes the
// entries of another moment back whole; a key of another type still stops the game.
TEST_F(StoreTest, AStoreInMemoryTakesBackAnEarlierMoment) {
    store_.openInMemory();
    ASSERT_TRUE(store_.isOpen());
    // The count is compared with its value at this point, so the test does not rely on it starting
    // from zero.
    const std::uint64_t before = store_.writes();
    store_.setBool("member", true);
    store_.setInt("stageProgress", 2);
    store_.setString("selectItem", "item4_3");
    EXPECT_EQ(store_.writes(), before + 3);
    const std::vector<pf::Store::Entry> moment = store_.entries();
    ASSERT_EQ(moment.size(), 3u);
    EXPECT_EQ(moment[0].key, "member");  // sorted by key, as from a file
    // "stageProgress" sorts last, after "member" and "selectItem", and entries hold values as
    // text.
    EXPECT_EQ(moment[2].value, "2");

    // One value is changed and one key removed, so the load has to both overwrite and bring back.
    store_.setInt("stageProgress", 3);
    store_.remove("member");
    EXPECT_FALSE(store_.has("member"));
    ASSERT_TRUE(store_.load(moment));
    EXPECT_TRUE(store_.getBool("member", false));
    EXPECT_EQ(store_.getInt("stageProgress", 0), 2);
    EXPECT_EQ(store_.getString("selectItem", ""), "item4_3");
    EXPECT_EQ(store_.entries(), moment);
    EXPECT_TRUE(fs::is_empty(dir_));  // no file anywhere

    // "member" is a bool again after the load, so reading it as an int returns the default and
    // raises the fatal error, as it would with a file.
    EXPECT_EQ(store_.getInt("member", 7), 7);
    ASSERT_NE(pf::fatalError(), nullptr);
    EXPECT_NE(pf::fatalError()->find("member"), std::string::npos);
    // A file store takes nothing this way.
    ASSERT_TRUE(store_.open(path_));
    EXPECT_FALSE(store_.load(moment));
}

}  // namespace
