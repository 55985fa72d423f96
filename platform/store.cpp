// The store on SQLite: the file format, holding the file, scopes of writes and the errors that stop
// the game.
#include "platform/store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "platform/fatal.h"
#include "platform/log.h"

namespace pf {

namespace {

// The file format other tools read; a new store gets it byte for byte.
constexpr const char* kSchema =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,\n"
    "                 type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),\n"
    "                 value NOT NULL) WITHOUT ROWID";

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// --- telling a store from other files --------------------------------------------------------

// SQL as tokens: keywords and identifiers lower-cased without their quotes, string literals
// with theirs, other characters one by one; blanks and comments dropped.
std::vector<std::string> sqlTokens(std::string_view sql) {
    std::vector<std::string> out;
    std::size_t i = 0;
    auto quoted = [&](char close, bool keepQuotes) {
        std::string token = keepQuotes ? std::string(1, sql[i]) : std::string();
        for (++i; i < sql.size(); ++i) {
            if (sql[i] == close) {
                if (i + 1 < sql.size() && sql[i + 1] == close && close != ']') {
                    token += close;
                    ++i;
                    continue;
                }
                break;
            }
            token += sql[i];
        }
        ++i;
        if (keepQuotes) {
            token += close;
            out.push_back(token);
        } else {
            out.push_back(lower(token));
        }
    };
    while (i < sql.size()) {
        char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            i = std::min(sql.find('\n', i), sql.size());
        } else if (sql.substr(i, 2) == "/*") {
            std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'') {
            quoted('\'', true);
        } else if (c == '"' || c == '`') {
            quoted(c, false);
        } else if (c == '[') {
            quoted(']', false);
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = i;
            while (i < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) {
                ++i;
            }
            out.push_back(lower(sql.substr(start, i - start)));
        } else {
            out.emplace_back(1, c);
            ++i;
        }
    }
    return out;
}

// Whether the table's SQL holds the check that keeps `type` to the three names.
bool hasTypeCheck(std::string_view sql) {
    const std::vector<std::string> t = sqlTokens(sql);
    const std::vector<std::string> head = {"check", "(", "type", "in", "("};
    for (std::size_t i = 0; i + head.size() < t.size(); ++i) {
        if (!std::equal(head.begin(), head.end(), t.begin() + long(i))) continue;
        std::set<std::string> names;
        std::size_t j = i + head.size();
        for (; j < t.size() && t[j].starts_with('\''); j += 2) {
            names.insert(t[j]);
            if (j + 1 >= t.size() || t[j + 1] != ",") {
                ++j;
                break;
            }
        }
        if (j + 1 < t.size() && t[j] == ")" && t[j + 1] == ")" &&
            names == std::set<std::string>{"'bool'", "'int'", "'string'"}) {
            return true;
        }
    }
    return false;
}

// The columns every store's kv table has, in any order.
struct Column {
    const char* name;
    const char* type;
    bool key;
};
constexpr Column kColumns[] = {
    {"key", "text", true}, {"type", "text", false}, {"value", "", false}};

// Why an open failed: the file is not a usable store (move it aside), or we could not get at
// it at all (leave it alone).
enum class OpenFailure { None, Damaged, Unavailable };

bool isDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// SQLite's message, after what it means for a save.
std::string inWords(int rc, const std::string& sqlite) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
            return "it cannot be written (" + sqlite + ")";
        case SQLITE_CANTOPEN:
            return "it cannot be opened (" + sqlite + ")";
        case SQLITE_IOERR:
            return "reading or writing it failed (" + sqlite + ")";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "it may not be opened (" + sqlite + ")";
        default:
            return sqlite;
    }
}

bool isBusyCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

std::string text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           std::size_t(sqlite3_column_bytes(st, col)))
             : std::string();
}

// A stored row as words, for an error message: "a row of type 'bool' with the text '1'".
std::string describeRow(sqlite3_stmt* st) {
    std::string type = text(st, 0);
    std::string value;
    switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER:
            value = "the integer " + std::to_string(sqlite3_column_int64(st, 1));
            break;
        case SQLITE_FLOAT:
            value = "the real number " + text(st, 1);
            break;
        case SQLITE_TEXT: {
            std::string t = text(st, 1);
            if (t.size() > 40) t = t.substr(0, 40) + "...";
            value = "the text '" + t + "'";
            break;
        }
        case SQLITE_BLOB:
            value = "a blob of " + std::to_string(sqlite3_column_bytes(st, 1)) + " bytes";
            break;
        default:
            value = "nothing";
            break;
    }
    return "a row of type '" + type + "' with " + value;
}

}  // namespace

struct Store::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* all = nullptr;
    std::string path;            // the open file, for messages
    std::string why;             // reason for the last failed open step
    bool busy = false;           // ... and it was that someone else holds the file
    int lastCode = SQLITE_OK;    // ... and SQLite's code for it
    bool droppedLogged = false;  // writes while closed are logged once
    bool refusedLogged = false;  // writes after a failure are logged once
    std::string failure;         // the first failed read or write; no writes after it
    int depth = 0;               // open Transaction scopes
    bool began = false;          // the outermost scope's BEGIN ran, at its first write
    std::string stepKey;         // the first key the open scope wrote, for its messages
    // A store in memory: the rows by key, as entries() gives them.
    bool memory = false;
    std::map<std::string, Entry, std::less<>> kept;
    std::uint64_t writes = 0;

    ~Impl() { closeDb(); }

    void closeDb() {
        for (sqlite3_stmt** s : {&select, &upsert, &erase, &all}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        // Closing rolls back a transaction left open.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        depth = 0;
        began = false;
        stepKey.clear();
        memory = false;
        kept.clear();
    }

    // --- opening

    OpenFailure fail(int rc) {
        why = inWords(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        busy = isBusyCode(rc);
        lastCode = rc;
        return isDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
    }

    // A read of the file's own schema that fails other than for want of the file ("unsupported
    // file format") says the file is not a store we can use.
    OpenFailure readFailure(OpenFailure f) {
        return f == OpenFailure::Unavailable && (lastCode & 0xff) == SQLITE_ERROR
                   ? OpenFailure::Damaged
                   : f;
    }

    OpenFailure damaged(std::string reason) {
        why = std::move(reason);
        return OpenFailure::Damaged;
    }

    OpenFailure exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenFailure::None : fail(rc);
    }

    OpenFailure prepare(const char* sql, sqlite3_stmt** out) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        return rc == SQLITE_OK ? OpenFailure::None : fail(rc);
    }

    // Runs a query and gives every row's columns as text.
    OpenFailure rows(const char* sql, std::vector<std::vector<std::string>>* out) {
        sqlite3_stmt* st = nullptr;
        if (OpenFailure f = prepare(sql, &st); f != OpenFailure::None) return f;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto& row = out->emplace_back();
            for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(text(st, i));
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? OpenFailure::None : fail(rc);
    }

    // Whether the file holds a kv table with the store's columns and check; *fresh when it
    // holds nothing at all yet. Other tables, indexes and statistics do not matter.
    OpenFailure checkStore(bool emptyFile) {
        std::vector<std::vector<std::string>> objects;
        if (OpenFailure f = rows("SELECT type, name, IFNULL(sql, '') FROM sqlite_schema", &objects);
            f != OpenFailure::None) {
            return readFailure(f);
        }
        // Only a file with nothing in it is new; one whose schema reads as empty is damaged
        // (a cleared page count reads so) and is not written into.
        if (objects.empty()) return emptyFile ? OpenFailure::None : damaged("no store in it");
        auto kv = std::find_if(objects.begin(), objects.end(), [](const auto& o) {
            return o[0] == "table" && lower(o[1]) == "kv";
        });
        if (kv == objects.end()) return damaged("no kv table");
        std::vector<std::vector<std::string>>
            columns;  // cid, name, type, notnull, dflt, pk, hidden
        if (OpenFailure f = rows("PRAGMA table_xinfo(kv)", &columns); f != OpenFailure::None) {
            return readFailure(f);
        }
        bool ok = columns.size() == std::size(kColumns);
        for (const Column& want : kColumns) {
            ok = ok && std::any_of(columns.begin(), columns.end(), [&](const auto& c) {
                     return lower(c[1]) == want.name && lower(c[2]) == want.type && c[3] == "1" &&
                            (c[5] != "0") == want.key && c[6] == "0";
                 });
        }
        if (!ok) return damaged("the kv table has other columns");
        if (!hasTypeCheck((*kv)[2])) return damaged("the kv table does not check its types");
        std::vector<std::vector<std::string>> check;
        if (OpenFailure f = rows("PRAGMA quick_check", &check); f != OpenFailure::None) {
            return readFailure(f);
        }
        if (check.size() != 1 || check[0][0] != "ok") {
            return damaged("integrity check failed: " + (check.empty() ? "?" : check[0][0]));
        }
        return OpenFailure::None;
    }

    OpenFailure openDb(const std::string& file, bool emptyFile) {
        busy = false;
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        // Until the file is known to be a store, closing it must not write its log into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(db, "main") == 1) {
            why = "it cannot be written";
            return OpenFailure::Unavailable;
        }
        // Held for the whole run: no shared memory, and no one else reads or writes the file
        // until it is closed. No busy wait either: a file someone holds fails the start at once.
        if (OpenFailure f = exec("PRAGMA locking_mode=EXCLUSIVE"); f != OpenFailure::None) return f;
        // Only reads until the file is known to be a store: a damaged one is kept as it was.
        // The first read of the header is where a file that is not SQLite shows itself.
        if (OpenFailure f = checkStore(emptyFile); f != OpenFailure::None) return f;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        const bool fresh = emptyFile;
        std::vector<std::vector<std::string>> mode;
        if (OpenFailure f = rows("PRAGMA journal_mode=WAL", &mode); f != OpenFailure::None) {
            return f;
        }
        if (mode.empty() || mode[0][0] != "wal") {
            pf::log("store %s: WAL journal unavailable (%s)", file.c_str(),
                    mode.empty() ? "?" : mode[0][0].c_str());
        }
        // NORMAL: a commit is in the log when the write returns, so a killed game loses nothing;
        // the log is synced at checkpoints, so a power cut can lose the last steps but never
        // leaves a damaged file. FULL would sync the disk on every tap.
        if (OpenFailure f = exec("PRAGMA synchronous=NORMAL"); f != OpenFailure::None) return f;
        if (fresh) {
            if (OpenFailure f = exec(kSchema); f != OpenFailure::None) return f;
        }
        // Takes the write lock now, so that a file someone else writes fails here and not at
        // the first save.
        if (OpenFailure f = exec("BEGIN EXCLUSIVE; COMMIT"); f != OpenFailure::None) return f;
        if (OpenFailure f = prepare("SELECT type, value FROM kv WHERE key = ?1", &select);
            f != OpenFailure::None) {
            return f;
        }
        if (OpenFailure f = prepare("INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                                    "value = excluded.value",
                                    &upsert);
            f != OpenFailure::None) {
            return f;
        }
        if (OpenFailure f = prepare("DELETE FROM kv WHERE key = ?1", &erase);
            f != OpenFailure::None) {
            return f;
        }
        return prepare("SELECT key, type, value FROM kv ORDER BY key", &all);
    }

    // --- failing

    void stop(const std::string& message) {
        if (failure.empty()) failure = message;
        pf::raiseFatal(message);
    }

    void readFailed(std::string_view key, const std::string& cause) {
        stop("cannot read " + std::string(key) + " from the save " + path + ": " + cause);
    }

    // --- writing

    // Whether a write may go ahead; inside a scope, its first write begins the transaction.
    bool writable(const char* what, std::string_view key) {
        if (!db && !memory) {
            if (!droppedLogged) {
                pf::log("store not open: dropping writes (first: %s %.*s)", what, int(key.size()),
                        key.data());
                droppedLogged = true;
            }
            return false;
        }
        if (!failure.empty()) {
            if (!refusedLogged) {
                pf::log("store: refusing writes after a failure (first: %s %.*s)", what,
                        int(key.size()), key.data());
                refusedLogged = true;
            }
            return false;
        }
        if (depth > 0 && !began && db) {  // memory: every write is at once
            stepKey = std::string(key);
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                saveFailed(key, sqlite3_errmsg(db));
                return false;
            }
            began = true;
        }
        return true;
    }

    void saveFailed(std::string_view key, const std::string& cause) {
        stop("cannot save " + std::string(key) + " in the save " + path + ": " + cause);
    }

    // A write to the rows in memory.
    void put(std::string_view key, const char* type, std::string value) {
        auto it = kept.find(key);
        if (it == kept.end())
            it = kept.emplace(std::string(key), Entry{std::string(key), {}, {}}).first;
        it->second.type = type;
        it->second.value = std::move(value);
        ++writes;
    }

    // A memory row of `type`, or null (a type that differs is a failed read).
    const Entry* memoryRow(std::string_view key, const char* type) {
        const auto it = kept.find(key);
        if (it == kept.end()) return nullptr;
        if (it->second.type != type) {
            readFailed(key, "it holds a row of type '" + it->second.type + "', not a " + type);
            return nullptr;
        }
        return &it->second;
    }

    // Runs a bound write: committed at once outside a transaction, else held for its commit.
    void finishWrite(sqlite3_stmt* st, std::string_view key) {
        ++writes;
        int rc = sqlite3_step(st);
        std::string cause = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) saveFailed(key, cause);
    }

    void begin() { ++depth; }

    void end() {
        if (depth == 0 || --depth > 0 || !began) return;
        began = false;
        const std::string key = std::move(stepKey);
        stepKey.clear();
        if (failure.empty()) {
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
            saveFailed(key, sqlite3_errmsg(db));
        }
        // A failed step keeps none of its writes.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

Store& Store::get() {
    static Store store;
    return store;
}

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() = default;

namespace {

// Moves a damaged store and its journal files to "<path>.damaged-<UTC time>", never over an
// existing file. Gives the new name, or empty when the move failed.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".damaged-" + utcStamp();
    std::string aside = base;
    for (int n = 1; fs::exists(aside) || fs::exists(aside + "-wal"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) return {};
    // A stale journal left beside the new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

// Why the path cannot hold a save, found before SQLite sees it: SQLite would open a device or a
// pipe as a save (and leave its journal beside it), and its own messages do not say what is
// wrong. Empty when it can; *exists and *empty say what is there.
std::string unusablePath(const std::string& path, bool* exists, bool* empty) {
    struct stat st {};
    *exists = ::stat(path.c_str(), &st) == 0;
    if (!*exists) {
        if (errno != ENOENT) return std::string("cannot be reached: ") + std::strerror(errno);
        *empty = true;
        return {};
    }
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    if (S_ISFIFO(st.st_mode)) return "is a pipe, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    *empty = st.st_size == 0;
    if (::access(path.c_str(), R_OK | W_OK) != 0) {
        return std::string("cannot be written: ") + std::strerror(errno);
    }
    return {};
}

// The save and the files SQLite keeps beside it that are not there yet.
std::vector<std::string> missingFiles(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        if (!std::filesystem::exists(path + suffix, ec)) out.push_back(path + suffix);
    }
    return out;
}

void removeFiles(const std::vector<std::string>& files) {
    std::error_code ec;
    for (const std::string& f : files) {
        if (std::filesystem::is_regular_file(f, ec)) std::filesystem::remove(f, ec);
    }
}

}  // namespace

bool Store::open(const std::string& path) {
    namespace fs = std::filesystem;
    close();
    openError_.clear();
    auto refuse = [&](const std::string& message) {
        openError_ = message;
        pf::log("store: %s", openError_.c_str());
        return false;
    };
    if (path.empty()) return refuse("no save file given");
    bool exists = false, empty = false;
    if (std::string why = unusablePath(path, &exists, &empty); !why.empty()) {
        return refuse("the save " + path + " " + why);
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!exists && !parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return refuse("cannot make the folder of the save " + path + ": " + ec.message());
    }
    // SQLite writes its log beside the save.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return refuse("the folder of the save " + path +
                      " cannot be written: " + std::strerror(errno));
    }

    Impl& impl = *impl_;
    const std::vector<std::string> made = missingFiles(path);
    OpenFailure failure = impl.openDb(path, empty);
    if (failure == OpenFailure::Damaged) {
        impl.closeDb();
        // What SQLite made beside the file while looking at it is not the file's.
        removeFiles(made);
        std::string aside = moveAside(path);
        if (aside.empty()) {
            return refuse("the save " + path + " is damaged (" + impl.why +
                          ") and cannot be moved aside");
        }
        pf::log("store %s is damaged (%s); moved it to %s and started a new one", path.c_str(),
                impl.why.c_str(), aside.c_str());
        failure = impl.openDb(path, true);
    }
    if (failure != OpenFailure::None) {
        impl.closeDb();
        // A save this open made is not left behind, nor the files SQLite made beside it.
        removeFiles(made);
        return refuse(impl.busy ? "the save " + path +
                                      " is in use by another program (is the game already "
                                      "running?)"
                                : "cannot open the save " + path + ": " + impl.why);
    }
    path_ = path;
    impl.path = path;
    impl.droppedLogged = false;
    impl.refusedLogged = false;
    impl.failure.clear();
    return true;
}

void Store::openInMemory() {
    close();
    openError_.clear();
    impl_->memory = true;
    impl_->failure.clear();
    impl_->path = path_ = ":memory:";
}

void Store::close() {
    impl_->closeDb();
    path_.clear();
}

bool Store::isOpen() const {
    return impl_->db != nullptr || impl_->memory;
}

std::uint64_t Store::writes() const {
    return impl_->writes;
}

bool Store::load(const std::vector<Entry>& entries) {
    if (!impl_->memory) return false;
    std::map<std::string, Entry, std::less<>> kept;
    for (const Entry& e : entries) {
        if (e.type != "bool" && e.type != "int" && e.type != "string") return false;
        kept.emplace(e.key, e);
    }
    impl_->kept = std::move(kept);
    ++impl_->writes;
    return true;
}

const std::string& Store::failure() const {
    return impl_->failure;
}

Store::Transaction::Transaction(Store& store) : store_(store) {
    store_.impl_->begin();
}

Store::Transaction::~Transaction() {
    store_.impl_->end();
}

namespace {

void bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

// Steps a statement whose row (if any) the caller reads before the reset.
struct Step {
    sqlite3_stmt* st;
    int rc;
    Step(sqlite3_stmt* s, std::string_view key) : st(s) {
        bindKey(st, key);
        rc = sqlite3_step(st);
    }
    ~Step() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    bool row() const { return rc == SQLITE_ROW; }
    bool absent() const { return rc == SQLITE_DONE; }
    std::string_view text(int col) const {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t ? std::string_view(reinterpret_cast<const char*>(t),
                                    std::size_t(sqlite3_column_bytes(st, col)))
                 : std::string_view();
    }
};

std::string formatValue(sqlite3_stmt* st, std::string_view type, int col) {
    if (type == "bool") return sqlite3_column_int64(st, col) != 0 ? "true" : "false";
    if (type == "int") return std::to_string(sqlite3_column_int64(st, col));
    return text(st, col);
}

// An integer cell of a "bool" or "int" row, if it holds one.
std::optional<std::int64_t> integerCell(const Step& s, std::string_view type) {
    if (s.text(0) != type || sqlite3_column_type(s.st, 1) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(s.st, 1);
}

}  // namespace

bool Store::getBool(std::string_view key, bool def) const {
    if (impl_->memory) {
        const Entry* row = impl_->memoryRow(key, "bool");
        return row ? row->value == "true" : def;
    }
    if (!impl_->db) return def;
    Step s(impl_->select, key);
    if (s.absent()) return def;
    if (!s.row()) {
        impl_->readFailed(key, sqlite3_errmsg(impl_->db));
        return def;
    }
    auto v = integerCell(s, "bool");
    if (v && (*v == 0 || *v == 1)) return *v == 1;
    impl_->readFailed(key, "it holds " + describeRow(s.st) + ", not a bool");
    return def;
}

std::int32_t Store::getInt(std::string_view key, std::int32_t def) const {
    if (impl_->memory) {
        const Entry* row = impl_->memoryRow(key, "int");
        return row ? std::int32_t(std::stol(row->value)) : def;
    }
    if (!impl_->db) return def;
    Step s(impl_->select, key);
    if (s.absent()) return def;
    if (!s.row()) {
        impl_->readFailed(key, sqlite3_errmsg(impl_->db));
        return def;
    }
    auto v = integerCell(s, "int");
    if (v && *v >= INT32_MIN && *v <= INT32_MAX) return std::int32_t(*v);
    impl_->readFailed(key, "it holds " + describeRow(s.st) + ", not a 32-bit int");
    return def;
}

std::string Store::getString(std::string_view key, std::string_view def) const {
    if (impl_->memory) {
        const Entry* row = impl_->memoryRow(key, "string");
        return row ? row->value : std::string(def);
    }
    if (!impl_->db) return std::string(def);
    Step s(impl_->select, key);
    if (s.absent()) return std::string(def);
    if (!s.row()) {
        impl_->readFailed(key, sqlite3_errmsg(impl_->db));
        return std::string(def);
    }
    if (s.text(0) == "string" && sqlite3_column_type(s.st, 1) == SQLITE_TEXT) {
        return std::string(s.text(1));
    }
    impl_->readFailed(key, "it holds " + describeRow(s.st) + ", not a string");
    return std::string(def);
}

bool Store::has(std::string_view key) const {
    if (impl_->memory) return impl_->kept.count(key) > 0;
    if (!impl_->db) return false;
    Step s(impl_->select, key);
    if (!s.row() && !s.absent()) impl_->readFailed(key, sqlite3_errmsg(impl_->db));
    return s.row();
}

void Store::setBool(std::string_view key, bool value) {
    if (!impl_->writable("setBool", key)) return;
    if (impl_->memory) return impl_->put(key, "bool", value ? "true" : "false");
    sqlite3_stmt* st = impl_->upsert;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, "bool", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 3, value ? 1 : 0);
    impl_->finishWrite(st, key);
}

void Store::setInt(std::string_view key, std::int32_t value) {
    if (!impl_->writable("setInt", key)) return;
    if (impl_->memory) return impl_->put(key, "int", std::to_string(value));
    sqlite3_stmt* st = impl_->upsert;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 3, value);
    impl_->finishWrite(st, key);
}

void Store::setString(std::string_view key, std::string_view value) {
    if (!impl_->writable("setString", key)) return;
    if (impl_->memory) return impl_->put(key, "string", std::string(value));
    sqlite3_stmt* st = impl_->upsert;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
    impl_->finishWrite(st, key);
}

void Store::remove(std::string_view key) {
    if (!impl_->writable("remove", key)) return;
    if (impl_->memory) {
        if (const auto it = impl_->kept.find(key); it != impl_->kept.end()) {
            impl_->kept.erase(it);
            ++impl_->writes;
        }
        return;
    }
    bindKey(impl_->erase, key);
    impl_->finishWrite(impl_->erase, key);
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    if (impl_->memory) {
        out.reserve(impl_->kept.size());
        for (const auto& [key, row] : impl_->kept) out.push_back(row);
        return out;
    }
    if (!impl_->db) return out;
    sqlite3_stmt* st = impl_->all;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Entry e;
        e.key = text(st, 0);
        e.type = text(st, 1);
        e.value = formatValue(st, e.type, 2);
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) impl_->readFailed("every key", sqlite3_errmsg(impl_->db));
    sqlite3_reset(st);
    return out;
}

std::optional<Store::Entry> Store::entry(std::string_view key) const {
    if (impl_->memory) {
        const auto it = impl_->kept.find(key);
        return it == impl_->kept.end() ? std::nullopt : std::optional<Entry>(it->second);
    }
    if (!impl_->db) return std::nullopt;
    Step s(impl_->select, key);
    if (!s.row()) {
        if (!s.absent()) impl_->readFailed(key, sqlite3_errmsg(impl_->db));
        return std::nullopt;
    }
    Entry e{std::string(key), std::string(s.text(0)), {}};
    e.value = formatValue(s.st, e.type, 1);
    return e;
}

}  // namespace pf
