#include "platform/store.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/log.h"

namespace pf {

namespace {

// The file format other tools read; keep it byte for byte.
constexpr const char* kSchema =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,\n"
    "                 type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),\n"
    "                 value NOT NULL) WITHOUT ROWID";

// Case and whitespace outside quotes do not matter when comparing a stored schema with ours.
std::string canonicalSql(std::string_view sql) {
    std::string out;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            out += c;
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Why an open failed: the file is not a usable store (move it aside), or we could not get at
// it at all (leave it alone).
enum class OpenFailure { None, Damaged, Unavailable };

bool isDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

}  // namespace

struct Store::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* all = nullptr;
    std::string why;             // reason for the last failed open step
    bool droppedLogged = false;  // writes while closed are logged once

    ~Impl() { closeDb(); }

    void closeDb() {
        for (sqlite3_stmt** s : {&select, &upsert, &erase, &all}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    OpenFailure fail(int rc) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return isDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
    }

    OpenFailure exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenFailure::None : fail(rc);
    }

    OpenFailure prepare(const char* sql, sqlite3_stmt** out) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        return rc == SQLITE_OK ? OpenFailure::None : fail(rc);
    }

    // Runs a one-column query and gives every row's text.
    OpenFailure column(const char* sql, std::vector<std::string>* rows) {
        sqlite3_stmt* st = nullptr;
        if (OpenFailure f = prepare(sql, &st); f != OpenFailure::None) return f;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? OpenFailure::None : fail(rc);
    }

    OpenFailure openDb(const std::string& path) {
        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);  // a tool may be reading the file
        // Only reads until the file is known to be a store: a damaged one is kept as it was.
        // The first read of the header is where a file that is not SQLite shows itself.
        std::vector<std::string> schema;
        if (OpenFailure f = column("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') "
                                   "FROM sqlite_schema",
                                   &schema);
            f != OpenFailure::None) {
            return f;
        }
        if (schema.size() > 1 ||
            (schema.size() == 1 &&
             canonicalSql(schema[0]) != canonicalSql(std::string("table kv ") + kSchema))) {
            why = "unexpected schema";
            return OpenFailure::Damaged;
        }
        std::vector<std::string> rows;
        if (OpenFailure f = column("PRAGMA quick_check", &rows); f != OpenFailure::None) return f;
        if (rows.size() != 1 || rows[0] != "ok") {
            why = "integrity check failed: " + (rows.empty() ? std::string("?") : rows[0]);
            return OpenFailure::Damaged;
        }
        rows.clear();
        if (OpenFailure f = column("PRAGMA journal_mode=WAL", &rows); f != OpenFailure::None) {
            return f;
        }
        if (rows.empty() || rows[0] != "wal") {
            pf::log("store %s: WAL journal unavailable (%s)", path.c_str(),
                    rows.empty() ? "?" : rows[0].c_str());
        }
        // FULL: a commit is on disk when the write returns, even across a power cut.
        if (OpenFailure f = exec("PRAGMA synchronous=FULL"); f != OpenFailure::None) return f;
        if (schema.empty()) {
            if (OpenFailure f = exec(kSchema); f != OpenFailure::None) return f;
        }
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

    bool writable(const char* what, std::string_view key) {
        if (db) return true;
        if (!droppedLogged) {
            pf::log("store not open: dropping writes (first: %s %.*s)", what, int(key.size()),
                    key.data());
            droppedLogged = true;
        }
        return false;
    }

    // Runs the bound upsert: one statement, its own committed transaction.
    void finishWrite(const char* what, std::string_view key) {
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            pf::log("store %s %.*s failed: %s", what, int(key.size()), key.data(),
                    sqlite3_errmsg(db));
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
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

}  // namespace

bool Store::open(const std::string& path) {
    namespace fs = std::filesystem;
    close();
    if (path.empty()) {
        pf::log("store: no file given");
        return false;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    Impl& impl = *impl_;
    OpenFailure failure = impl.openDb(path);
    if (failure == OpenFailure::Damaged) {
        impl.closeDb();
        std::string aside = moveAside(path);
        if (aside.empty()) {
            pf::log("store %s is damaged (%s) and cannot be moved aside", path.c_str(),
                    impl.why.c_str());
            return false;
        }
        pf::log("store %s is damaged (%s); moved it to %s and started a new one", path.c_str(),
                impl.why.c_str(), aside.c_str());
        failure = impl.openDb(path);
    }
    if (failure != OpenFailure::None) {
        pf::log("store %s cannot be opened: %s", path.c_str(), impl.why.c_str());
        impl.closeDb();
        return false;
    }
    path_ = path;
    impl.droppedLogged = false;
    return true;
}

void Store::close() {
    impl_->closeDb();
    path_.clear();
}

bool Store::isOpen() const {
    return impl_->db != nullptr;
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
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           std::size_t(sqlite3_column_bytes(st, col)))
             : std::string();
}

// An integer cell of a "bool" or "int" row, if it holds one of the right range.
std::optional<std::int64_t> integerCell(const Step& s, std::string_view type) {
    if (!s.row() || s.text(0) != type || sqlite3_column_type(s.st, 1) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    return sqlite3_column_int64(s.st, 1);
}

}  // namespace

bool Store::getBool(std::string_view key, bool def) const {
    if (!impl_->db) return def;
    Step s(impl_->select, key);
    auto v = integerCell(s, "bool");
    if (!v || (*v != 0 && *v != 1)) return def;
    return *v == 1;
}

std::int32_t Store::getInt(std::string_view key, std::int32_t def) const {
    if (!impl_->db) return def;
    Step s(impl_->select, key);
    auto v = integerCell(s, "int");
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return def;
    return std::int32_t(*v);
}

std::string Store::getString(std::string_view key, std::string_view def) const {
    if (impl_->db) {
        Step s(impl_->select, key);
        if (s.row() && s.text(0) == "string" && sqlite3_column_type(s.st, 1) == SQLITE_TEXT) {
            return std::string(s.text(1));
        }
    }
    return std::string(def);
}

void Store::setBool(std::string_view key, bool value) {
    if (!impl_->writable("setBool", key)) return;
    sqlite3_stmt* st = impl_->upsert;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, "bool", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 3, value ? 1 : 0);
    impl_->finishWrite("setBool", key);
}

void Store::setInt(std::string_view key, std::int32_t value) {
    if (!impl_->writable("setInt", key)) return;
    sqlite3_stmt* st = impl_->upsert;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 3, value);
    impl_->finishWrite("setInt", key);
}

void Store::setString(std::string_view key, std::string_view value) {
    if (!impl_->writable("setString", key)) return;
    sqlite3_stmt* st = impl_->upsert;
    bindKey(st, key);
    sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
    impl_->finishWrite("setString", key);
}

bool Store::has(std::string_view key) const {
    if (!impl_->db) return false;
    Step s(impl_->select, key);
    return s.row();
}

void Store::remove(std::string_view key) {
    if (!impl_->writable("remove", key)) return;
    Step s(impl_->erase, key);
    if (s.rc != SQLITE_DONE) {
        pf::log("store remove %.*s failed: %s", int(key.size()), key.data(),
                sqlite3_errmsg(impl_->db));
    }
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    if (!impl_->db) return out;
    sqlite3_stmt* st = impl_->all;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        const unsigned char* k = sqlite3_column_text(st, 0);
        const unsigned char* t = sqlite3_column_text(st, 1);
        e.key = k ? reinterpret_cast<const char*>(k) : "";
        e.type = t ? reinterpret_cast<const char*>(t) : "";
        e.value = formatValue(st, e.type, 2);
        out.push_back(std::move(e));
    }
    sqlite3_reset(st);
    return out;
}

std::optional<Store::Entry> Store::entry(std::string_view key) const {
    if (!impl_->db) return std::nullopt;
    Step s(impl_->select, key);
    if (!s.row()) return std::nullopt;
    Entry e{std::string(key), std::string(s.text(0)), {}};
    e.value = formatValue(s.st, e.type, 1);
    return e;
}

}  // namespace pf
