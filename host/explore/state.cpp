// The canonical form of a state and its bytes.
#include "host/explore/state.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "game/exploration/views_data.h"
#include "game/state/init_user_service.h"
#include "game/state/item_catalogue.h"
#include "game/state/keys.h"

namespace explore {

namespace {

// Names that stand for a number in the bytes: store keys, items and views. Built the same in
// every process from the tables, so the bytes mean the same everywhere.
struct Names {
    std::vector<std::string> list;
    // The number stored is one more than the position in `list`, which leaves 0 free for "not
    // found". The transparent comparison lets `find` and `count` take a string_view without
    // building a string.
    std::map<std::string, std::uint32_t, std::less<>> index;  // 1-based
    void add(std::string_view name) {
        // A repeated name keeps its first number and uses up no new one, so overlapping tables can
        // be added one after another.
        if (index.count(name)) return;
        list.emplace_back(name);
        index.emplace(std::string(name), std::uint32_t(list.size()));
    }
    std::uint32_t find(std::string_view name) const {
        const auto it = index.find(name);
        return it == index.end() ? 0 : it->second;
    }
};

// The order of these adds fixes the numbers. Reordering them, or changing a table they come from,
// changes the bytes of states, so bytes can only be read back with the same tables.
const Names& keyNames() {
    static const Names names = [] {
        Names n;
        for (const FirstRunValue& v : InitUserService::firstRunValues()) n.add(v.key);
        for (const ItemEntry& item : ItemCatalogue::all()) n.add(item.key);
        for (int i = 1; i <= keys::kItemBoxSlots; ++i) n.add(keys::itemBoxSlot(i));
        for (const char* key : {keys::kNormalEndingFlag, keys::kTrueEndingFlag, keys::kAdCheckFlag,
                                keys::kMember, keys::kStoryProgress, keys::kStageProgress,
                                keys::kItemBoxCount, keys::kSelectItem, keys::kMessageProgress}) {
            n.add(key);
        }
        return n;
    }();
    return names;
}

const Names& itemNames() {
    static const Names names = [] {
        Names n;
        for (const ItemEntry& item : ItemCatalogue::all()) n.add(item.key);
        return n;
    }();
    return names;
}

const Names& viewNames() {
    static const Names names = [] {
        Names n;
        for (const ViewRow& view : allViews()) n.add(view.name);
        return n;
    }();
    return names;
}

// Writes a listed name as its number alone, so the third name in the table costs the single byte
// 3. Any other name becomes 0 followed by its text, so nothing is lost when a table lacks it.
void name(Writer& w, const Names& names, std::string_view s) {
    const std::uint32_t i = names.find(s);
    w.varint(i);
    if (i == 0) w.str(s);
}

// Needs the same table the name was written with. A number past the table's end gives an empty
// string.
std::string name(Reader& r, const Names& names) {
    const std::uint64_t i = r.varint();
    if (i == 0) return r.str();
    return i <= names.list.size() ? names.list[i - 1] : std::string();
}

// Type and value of an entry in one byte where it can be: 0/1 a bool, 2 an int, 3 an item, 4 a
// string.
void entryValue(Writer& w, const pf::Store::Entry& e) {
    if (e.type == "bool") {
        w.u8(e.value == "true" ? 1 : 0);
    } else if (e.type == "int") {
        w.u8(2);
        // std::stoll throws on text that does not start with a number or does not fit 64 bits, so
        // an "int" entry must hold a decimal value.
        w.sint(std::stoll(e.value));
    } else if (const std::uint32_t item = itemNames().find(e.value)) {
        w.u8(3);
        w.varint(item);
    } else {
        w.u8(4);
        w.str(e.value);
    }
}

}  // namespace

// --- canonical store -------------------------------------------------------------------------

Entries canonicalStore(const Entries& store) {
    // The count is found in a pass of its own because its entry may come after slots it governs.
    // Without an int entry for it the count stays 0 and every slot is dropped.
    int count = 0;
    for (const pf::Store::Entry& e : store) {
        if (e.key == keys::kItemBoxCount && e.type == "int") count = std::stoi(e.value);
    }
    std::vector<std::string> items;
    Entries out;
    out.reserve(store.size());
    for (const pf::Store::Entry& e : store) {
        if (e.key == keys::kSelectItem || e.key == keys::kMessageProgress) continue;
        if (e.key.starts_with(keys::kItemBoxSlotPrefix)) {
            int slot = 0;
            // std::stoi throws when the rest of the key is no number or is too large. Slot 0 then
            // fails the range test below, and the entry is dropped.
            try {
                slot = std::stoi(e.key.substr(std::strlen(keys::kItemBoxSlotPrefix)));
            } catch (...) {
                slot = 0;
            }
            if (slot >= 1 && slot <= count) items.push_back(e.value);
            continue;
        }
        out.push_back(e);
    }
    // The catalogue's order; a key the catalogue lacks goes last, by name.
    std::sort(items.begin(), items.end(), [](const std::string& x, const std::string& y) {
        const std::uint32_t ix = itemNames().find(x), iy = itemNames().find(y);
        // `find` gives 0 for an unknown item, which would sort first; 1u << 30 stands in to put it
        // behind the listed ones. Two unknown items tie there and fall through to the text
        // comparison, so the same items give the same order whatever slots they came from.
        if (ix != iy) return (ix ? ix : 1u << 30) < (iy ? iy : 1u << 30);
        return x < y;
    });
    // The rest came sorted by key; the slots join them in their place.
    Entries slots;
    // Slots are numbered again from 1, so gaps close: items found in slots 1 and 3 come out in
    // slots 1 and 2.
    for (std::size_t i = 0; i < items.size(); ++i) {
        slots.push_back({keys::itemBoxSlot(int(i) + 1), "string", items[i]});
    }
    auto byKey = [](const pf::Store::Entry& x, const pf::Store::Entry& y) { return x.key < y.key; };
    // Keys compare as text, where "10" comes before "2", so number order is not enough. std::merge
    // needs both ranges sorted by the same comparison.
    std::sort(slots.begin(), slots.end(), byKey);
    if (!std::is_sorted(out.begin(), out.end(), byKey)) std::sort(out.begin(), out.end(), byKey);
    Entries merged;
    merged.reserve(out.size() + slots.size());
    std::merge(std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()),
               std::make_move_iterator(slots.begin()), std::make_move_iterator(slots.end()),
               std::back_inserter(merged), byKey);
    return merged;
}

// --- bytes -------------------------------------------------------------------------------------

void Writer::varint(std::uint64_t v) {
    // Seven bits go in each byte, lowest first, and the high bit says that more follow. 300 has
    // low bits 0x2C, written as 0xAC, and the remaining 2 makes the second byte.
    while (v >= 0x80) {
        out_.push_back(char(v | 0x80));
        v >>= 7;
    }
    out_.push_back(char(v));
}

void Writer::str(std::string_view s) {
    varint(s.size());
    out_.append(s);
}

void Writer::f32(float v) {
    std::uint32_t bits;
    // Copying the bits keeps the value exact through a round trip, with no text rounding. The
    // shifts fix the byte order whatever the machine's own is.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) u8(std::uint8_t(bits >> (8 * i)));
}

std::uint8_t Reader::u8() {
    // Reading past the end returns 0 and clears `ok_`, which nothing sets again, so a caller can
    // read several fields and check ok() once.
    if (at_ >= in_.size()) {
        ok_ = false;
        return 0;
    }
    return std::uint8_t(in_[at_++]);
}

std::uint64_t Reader::varint() {
    std::uint64_t v = 0;
    // Ten bytes at most, enough for 64 bits. At the end of the input u8() returns 0, whose clear
    // high bit ends the loop.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = u8();
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    return v;
}

std::string Reader::str() {
    const std::uint64_t n = varint();
    // The length is compared with the bytes left, since `at_ + n` could wrap around for a huge
    // `n`.
    if (n > in_.size() - std::min(at_, in_.size())) {
        ok_ = false;
        return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
}

float Reader::f32() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(u8()) << (8 * i);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// decode reads these fields in the same order, so a change to one needs the matching change in the
// other.
std::string encode(const State& state) {
    Writer w;
    w.u8(std::uint8_t(state.kind));
    switch (state.kind) {
        case State::Kind::Game: {
            const Escape1GameScene::Screen& s = state.screen;
            name(w, viewNames(), s.view ? s.view : "");
            name(w, viewNames(), s.returnView ? s.returnView : "");
            // With `mainView` and `layoutShown` set and `touch` clear, the byte is 1 + 4 = 5.
            w.u8(std::uint8_t((s.mainView ? 1 : 0) | (s.touch ? 2 : 0) | (s.layoutShown ? 4 : 0)));
            w.u8(s.controls);
            break;
        }
        case State::Kind::Ending:
            // Every way into an ending ends the same: the ending is all that counts.
            w.u8(std::uint8_t(state.ending));
            return w.bytes();
        case State::Kind::Stuck:
            w.str(state.why);
            break;
        case State::Kind::Title:
            break;
    }
    w.varint(state.store.size());
    for (const pf::Store::Entry& e : state.store) {
        name(w, keyNames(), e.key);
        entryValue(w, e);
    }
    return w.bytes();
}

State decode(std::string_view bytes) {
    Reader r(bytes);
    State state;
    state.kind = State::Kind(r.u8());
    switch (state.kind) {
        case State::Kind::Game: {
            Escape1GameScene::Screen& s = state.screen;
            const std::string view = name(r, viewNames());
            const std::string back = name(r, viewNames());
            // The screen keeps a character pointer, and `view` is destroyed at the end of this
            // block, so the pointer must not be into the local string.
            s.view = internViewName(view);
            s.returnView = back.empty() ? "" : internViewName(back);
            const std::uint8_t bits = r.u8();
            s.mainView = bits & 1;
            s.touch = bits & 2;
            s.layoutShown = bits & 4;
            s.controls = r.u8();
            break;
        }
        case State::Kind::Ending:
            state.ending = r.u8();
            // Matches the early return in encode: no store follows an ending, so `state.store`
            // stays empty.
            return state;
        case State::Kind::Stuck:
            state.why = r.str();
            break;
        case State::Kind::Title:
            break;
    }
    const std::uint64_t n = r.varint();
    // The count comes from the bytes themselves; checking ok() ends the loop once the input runs
    // out, however large `n` is.
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        pf::Store::Entry e;
        e.key = name(r, keyNames());
        switch (r.u8()) {
            case 0:
                e.type = "bool";
                e.value = "false";
                break;
            case 1:
                e.type = "bool";
                e.value = "true";
                break;
            case 2:
                e.type = "int";
                e.value = std::to_string(r.sint());
                break;
            case 3:
                e.type = "string";
                e.value = name(r, itemNames());
                break;
            default:
                e.type = "string";
                e.value = r.str();
                break;
        }
        state.store.push_back(std::move(e));
    }
    return state;
}

Hash hashOf(std::string_view bytes) {
    // Two independent 64-bit mixes of the bytes (FNV-1a with a final avalanche each).
    std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull ^ bytes.size();
    for (unsigned char c : bytes) {
        a = (a ^ c) * 0x100000001b3ull;
        b = (b ^ c) * 0x00000100000001b3ull + 0x9E3779B97F4A7C15ull;
        b ^= b >> 29;
    }
    // Each step can be undone (a shift-xor or a multiplication by an odd number), so the mix
    // spreads the bits without making two different inputs equal.
    auto mix = [](std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ull;
        x ^= x >> 33;
        return x;
    };
    return {mix(a), mix(b)};
}

// --- actions -------------------------------------------------------------------------------------

std::string encode(const Action& a) {
    Writer w;
    w.u8(std::uint8_t(a.kind));
    w.sint(a.tag);
    w.f32(a.x);
    w.f32(a.y);
    w.str(a.item);
    w.str(a.item2);
    return w.bytes();
}

Action decodeAction(std::string_view bytes) {
    Reader r(bytes);
    Action a;
    a.kind = Action::Kind(r.u8());
    a.tag = int(r.sint());
    a.x = r.f32();
    a.y = r.f32();
    a.item = r.str();
    a.item2 = r.str();
    return a;
}

std::string Action::describe(std::string_view view) const {
    std::string v(view);
    // A view named "door.png" is shown as "door".
    if (v.ends_with(".png")) v.resize(v.size() - 4);
    switch (kind) {
        case Kind::NewGame:
            return "New game";
        case Kind::Continue:
            return "Continue";
        case Kind::Tap:
            return "tap " + std::to_string(tag) + (v.empty() ? "" : " of " + v);
        case Kind::UseItem:
            return item + " on " + std::to_string(tag) + (v.empty() ? "" : " of " + v);
        case Kind::Arrow:
            return tag == 5 ? "left arrow" : tag == 6 ? "right arrow" : "back arrow";
        case Kind::Combine:
            return item + " on " + item2 + (tag ? " (spot " + std::to_string(tag) + ")" : "");
        case Kind::Solve:
            return "answer the puzzle of " + v;
        case Kind::Quit:
            return "quit";
    }
    return "?";
}

}  // namespace explore
