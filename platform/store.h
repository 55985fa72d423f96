// The persistent key/value store: booleans, 32-bit integers and strings under string keys, one
// SQLite file, every write its own committed transaction.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Store {
  public:
    static Store& get();
    // Opens (creating) the store file. A file that cannot be opened as a store is moved aside
    // (kept) with a log line and a new store is started. False only when no store can be had.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;
    const std::string& path() const { return path_; }

    // A read returns the default when the key is absent or holds another type.
    bool getBool(std::string_view key, bool def) const;
    std::int32_t getInt(std::string_view key, std::int32_t def) const;
    std::string getString(std::string_view key, std::string_view def) const;
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    bool has(std::string_view key) const;
    void remove(std::string_view key);

    struct Entry {
        std::string key;
        std::string type;   // "bool", "int" or "string"
        std::string value;  // "true"/"false", decimal, or the string
    };
    // Every key, sorted by key.
    std::vector<Entry> entries() const;
    std::optional<Entry> entry(std::string_view key) const;

    Store();
    ~Store();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace pf
