// storeprep DB SQL...: makes a fresh save store in the game's format and runs the SQL files on
// it in order, so scenarios can start from a prepared game (a shared base, then their own rows).
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: storeprep DB SQL...\n");
        return 2;
    }
    std::vector<std::string> parts = {
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),"
        " value NOT NULL) WITHOUT ROWID;"};
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "storeprep: cannot read %s\n", argv[i]);
            return 2;
        }
        std::stringstream sql;
        sql << in.rdbuf();
        parts.push_back(sql.str());
    }
    std::remove(argv[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) {
        std::fprintf(stderr, "storeprep: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    char* error = nullptr;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (sqlite3_exec(db, parts[i].c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "storeprep: %s%s%s\n", i == 0 ? "" : argv[i + 1],
                         i == 0 ? "" : ": ", error ? error : "error");
            sqlite3_free(error);
            sqlite3_close(db);
            return 1;
        }
    }
    sqlite3_close(db);
    return 0;
}
