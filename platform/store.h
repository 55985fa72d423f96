// The persistent key/value store: booleans, 32-bit integers and strings under string keys, one
// SQLite file held for the whole run. Every write commits on its own, or with the others of
// its transaction scope, before it returns.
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
    // Opens (creating) the store file and holds it until close: a second process that opens it
    // fails at once. A file that cannot be opened as a store is moved aside (kept) with a log
    // line and a new store is started. False when no store can be had; openError() says why.
    bool open(const std::string& path);
    // A store that lives in this process alone, on no file (the explorer's many games). It
    // reads and writes as a file store does; nothing it holds outlives the process.
    void openInMemory();
    void close();
    bool isOpen() const;
    const std::string& path() const { return path_; }
    // Why the last open failed, in words for the player.
    const std::string& openError() const { return openError_; }

    // A read returns the default when the key is absent. A key that holds another type, or a
    // read that fails, is a fatal error naming the key (pf::fatalError); the default is
    // returned and the store takes no more writes, so the file stays as it was.
    bool getBool(std::string_view key, bool def) const;
    std::int32_t getInt(std::string_view key, std::int32_t def) const;
    std::string getString(std::string_view key, std::string_view def) const;
    bool has(std::string_view key) const;

    // A write commits before it returns, unless a Transaction is open. A failed write or commit
    // is a fatal error naming the save and the cause; from then on every write is refused.
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Why the store stopped taking writes; empty while it works.
    const std::string& failure() const;

    // The writes made while a Transaction lives commit together when the outermost one ends,
    // or not at all. Scopes nest: an inner one joins the outer.
    class Transaction {
      public:
        explicit Transaction(Store& store);
        Transaction() : Transaction(Store::get()) {}
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        Store& store_;
    };
    // Runs f inside one Transaction.
    template <class F>
    void batch(F&& f) {
        Transaction scope(*this);
        f();
    }

    struct Entry {
        std::string key;
        std::string type;   // "bool", "int" or "string"
        std::string value;  // "true"/"false", decimal, or the string
        bool operator==(const Entry&) const = default;
    };
    // Every key, sorted by key.
    std::vector<Entry> entries() const;
    std::optional<Entry> entry(std::string_view key) const;
    // A store in memory takes these keys instead of the ones it holds (entries() of another
    // moment, so a game can be put back where it was). False for a file store or a bad entry.
    bool load(const std::vector<Entry>& entries);
    // How many writes the store has taken so far: a changed number means changed contents.
    std::uint64_t writes() const;

    Store();
    ~Store();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string openError_;
};

}  // namespace pf
