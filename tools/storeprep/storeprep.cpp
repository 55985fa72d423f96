// storeprep DB SQL: makes a fresh save store in the game's format and runs the SQL file on it,
// so scenarios can start from a prepared game.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: storeprep DB SQL\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "storeprep: cannot read %s\n", argv[2]);
        return 2;
    }
    std::stringstream sql;
    sql << in.rdbuf();
    std::remove(argv[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) {
        std::fprintf(stderr, "storeprep: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    const std::string schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),"
        " value NOT NULL) WITHOUT ROWID;";
    char* error = nullptr;
    for (const std::string& part : {schema, sql.str()}) {
        if (sqlite3_exec(db, part.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "storeprep: %s\n", error ? error : "error");
            sqlite3_free(error);
            sqlite3_close(db);
            return 1;
        }
    }
    sqlite3_close(db);
    return 0;
}
