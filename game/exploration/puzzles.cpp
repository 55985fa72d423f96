// The puzzles' mechanics, and the reader of their rows (content/puzzles.txt).
#include "game/exploration/puzzles.h"

#include <set>
#include <string>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/events_table.h"
#include "game/exploration/frame.h"
#include "game/exploration/steps_run.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/state/game_service.h"
#include "game/state/item_catalogue.h"
#include "game/state/keys.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace puzzles {

namespace {

// --- reading the rows ------------------------------------------------------------------------

struct Rows {
    // The part that table() hands out. The two lists after it are kept for crossCheck, which looks
    // their names up in other tables.
    Table table;
    // Events and frames the steps start, checked once every table is read.
    std::vector<std::pair<int, std::string>> eventsUsed;
    std::vector<std::pair<int, std::string>> framesUsed;
};

// Reads the file in one pass. A line without indent opens a puzzle and pushes its row; the
// indented lines under it add to the last row of that kind. A head that is refused pushes nothing
// and leaves open_ at None, so its indented lines are reported as well.
class Reader {
  public:
    Reader(Rows& rows, content::Faults& faults) : rows_(rows), faults_(faults) {}

    void read(std::string_view text) {
        for (const content::Line& line : content::lines(text)) {
            line_ = line.number;
            // Splits at the first colon, so a body may hold colons of its own.
            const std::size_t colon = line.text.find(':');
            if (colon == std::string_view::npos) {
                fault("expected HEAD: …");
                // This leaves before open_ is touched: after a line without a colon, the indented
                // lines that follow still belong to the puzzle opened earlier.
                continue;
            }
            std::string_view head = content::trim(line.text.substr(0, colon));
            const std::string_view body = content::trim(line.text.substr(colon + 1));
            if (line.indent > 0) {
                indented(head, body);
                continue;
            }
            // Closed until the head's own method has pushed its row. indented() takes back() of
            // the open kind's vector, so an early or stale value here would add lines to the wrong
            // puzzle or ask an empty vector for its last row.
            open_ = Open::None;
            if (content::eat(head, "sequence ")) {
                sequence(head, body);
            } else if (content::eat(head, "counter ")) {
                counter(head, body);
            } else if (content::eat(head, "sockets ")) {
                socketSet(head, body);
            } else if (content::eat(head, "dial ")) {
                dial(head, body);
            } else {
                fault("expected sequence, counter, sockets or dial: " + std::string(head));
            }
        }
        // Whether a puzzle is complete is known only after its last indented line, so these checks
        // wait for the end of the text. line_ is set back to each row's head so that the fault
        // points there.
        for (const KeySequence& s : rows_.table.sequences) {
            line_ = s.line;
            if (s.answer.empty()) fault("sequence " + std::string(s.name) + " has no keys");
        }
        for (const CounterLock& c : rows_.table.counters) {
            line_ = c.line;
            if (c.required.empty()) fault("counter " + std::string(c.name) + " has no answer");
        }
        for (const Dial& d : rows_.table.dials) {
            line_ = d.line;
            if (d.stages.empty()) fault("dial " + std::string(d.name) + " has no stages");
        }
    }

  private:
    enum class Open { None, Sequence, Counter, Sockets, Dial };

    void fault(std::string message) { faults_.add(line_, std::move(message)); }

    // The context gathers the event and frame names found in the steps, each with the line it
    // stood on, so crossCheck can still report the right place.
    void steps(std::string_view text, steps::Steps* out) {
        steps::ReadContext ctx{&faults_, line_, &rows_.eventsUsed, &rows_.framesUsed};
        ctx.inPuzzles = true;
        steps::readSteps(text, out, nullptr, ctx);
    }

    // A puzzle's name: one a step can name, and not a second time.
    const char* name(std::string_view s) {
        s = content::trim(s);
        if (!content::isName(s)) {
            fault("bad puzzle name " + std::string(s));
            return nullptr;
        }
        // One set serves all four kinds, so a dial cannot share a name with a sequence. A Judge
        // step carries just a name and operate tries the kinds in turn, which depends on this. The
        // name is taken here even if the rest of its line is then refused.
        if (!names_.insert(std::string(s)).second) {
            fault("a second puzzle " + std::string(s));
            return nullptr;
        }
        return content::keep(s);
    }

    // The rows write a view without ".png"; the pointer returned is the views table's own name for
    // it. Null means the fault is already reported, so callers just return.
    const char* view(std::string_view s) {
        const ViewRow* v = findView(std::string(content::trim(s)) + ".png");
        if (!v) fault("unknown view " + std::string(content::trim(s)));
        return v ? v->name : nullptr;
    }

    // Appends as it goes, so after a bad number *out still holds the ones before it. sequence()
    // reads into a local row and drops it in that case.
    bool numbers(std::string_view s, std::vector<int>* out) {
        for (std::string_view v : content::split(s, ',')) {
            int n = 0;
            if (!content::integer(v, &n)) {
                fault("bad number " + std::string(v));
                return false;
            }
            out->push_back(n);
        }
        return true;
    }

    void sequence(std::string_view head, std::string_view body) {
        KeySequence s;
        s.line = line_;
        s.name = name(head);
        const std::size_t judged = body.rfind(", judged after ");
        // The tests run in order: substr needs the marker to have been found, and 15 is the length
        // of ", judged after ". The body "3, 1, 2, judged after 0.5" gives the answer 3, 1, 2 and
        // a delay of 0.5.
        if (!s.name || judged == std::string_view::npos ||
            !content::decimal(body.substr(judged + 15), &s.judgeDelay) ||
            !numbers(body.substr(0, judged), &s.answer)) {
            fault("expected sequence NAME: K1, K2, …, judged after T");
            return;
        }
        rows_.table.sequences.push_back(std::move(s));
        open_ = Open::Sequence;
    }

    void counter(std::string_view head, std::string_view body) {
        CounterLock c;
        c.line = line_;
        c.name = name(head);
        const auto parts = content::split(body, ',');
        // Left empty unless there are exactly four parts, so no part is read out of range before
        // the size is tested below.
        std::string_view tags = parts.size() == 4 ? parts[1] : "";
        std::string_view top = parts.size() == 4 ? parts[2] : "";
        std::string_view stem = parts.size() == 4 ? parts[3] : "";
        int last = 0;
        const std::size_t dots = tags.find("..");
        // Each eat cuts its word off the front, so the number tests must come after it. For the
        // same reason ".." is looked for again: dots was measured while "tags " was still in
        // front. A range that runs backwards or a top below 1 is refused, so a counter lock has at
        // least one button and each can move.
        if (!c.name || parts.size() != 4 || !content::eat(tags, "tags ") ||
            dots == std::string_view::npos || !content::eat(top, "top ") ||
            !content::eat(stem, "pictures ") || !content::integer(top, &c.top) ||
            !content::integer(tags.substr(0, tags.find("..")), &c.firstTag) ||
            !content::integer(tags.substr(tags.find("..") + 2), &last) || last < c.firstTag ||
            !content::isName(stem) || c.top < 1) {
            fault("expected counter NAME: VIEW, tags A..B, top T, pictures STEM");
            return;
        }
        c.view = view(parts[0]);
        if (!c.view) return;
        // Both ends count: tags 11..14 make 14 - 11 + 1 = 4 buttons, and button k has the tag
        // firstTag + k - 1.
        c.buttons = last - c.firstTag + 1;
        c.stem = content::keep(stem);
        rows_.table.counters.push_back(std::move(c));
        open_ = Open::Counter;
    }

    void socketSet(std::string_view head, std::string_view body) {
        SocketSet s;
        s.line = line_;
        s.name = name(head);
        s.view = view(body);
        // Tested after both calls, so a bad name and an unknown view on one line are both
        // reported.
        if (!s.name || !s.view) return;
        rows_.table.sockets.push_back(std::move(s));
        open_ = Open::Sockets;
    }

    void dial(std::string_view head, std::string_view body) {
        Dial d;
        d.line = line_;
        d.name = name(head);
        const auto parts = content::split(body, ',');
        std::string_view hand = parts.size() == 4 ? parts[1] : "";
        std::string_view button = parts.size() == 4 ? parts[2] : "";
        std::string_view pictures = parts.size() == 4 ? parts[3] : "";
        // The word has to be cut off before the slash is used, because both picture names are
        // taken from what remains. The result is kept and tested with the rest below.
        const bool named = content::eat(pictures, "pictures ");
        const std::size_t slash = pictures.find('/');
        const std::string_view cw = content::trim(pictures.substr(0, slash));
        const std::string_view acw =
            slash == std::string_view::npos ? "" : content::trim(pictures.substr(slash + 1));
        if (!d.name || parts.size() != 4 || !content::eat(hand, "hand ") ||
            !content::integer(hand, &d.handTag) || !content::eat(button, "button ") ||
            !content::integer(button, &d.buttonTag) || !named || !content::isName(cw) ||
            !content::isName(acw)) {
            fault("expected dial NAME: VIEW, hand TAG, button TAG, pictures CW / ACW");
            return;
        }
        // The extension is added once here, so showWay can hand the name straight to the sprite
        // and crossCheck can compare it with the layout's file.
        d.clockwisePicture = content::keep(std::string(cw) + ".png");
        d.anticlockwisePicture = content::keep(std::string(acw) + ".png");
        d.view = view(parts[0]);
        if (!d.view) return;
        rows_.table.dials.push_back(std::move(d));
        open_ = Open::Dial;
    }

    void indented(std::string_view head, std::string_view body) {
        switch (open_) {
            case Open::None:
                fault("an indented line outside a puzzle");
                return;
            case Open::Sequence:
                return sequenceLine(rows_.table.sequences.back(), head, body);
            case Open::Counter:
                return counterLine(rows_.table.counters.back(), head, body);
            case Open::Sockets:
                return socketLine(rows_.table.sockets.back(), head, body);
            case Open::Dial:
                return dialLine(rows_.table.dials.back(), head, body);
        }
    }

    void sequenceLine(KeySequence& s, std::string_view head, std::string_view body) {
        // Having any key sounds also changes how a press is shown: key() then swaps the whole
        // picture instead of lighting the pressed key.
        if (head == "key sounds") {
            for (std::string_view w : content::split(body, ',')) {
                const std::string file = std::string(w) + ".mp3";
                if (!content::isName(w) || !content::knownSound(file)) {
                    fault("unknown sound " + file);
                }
                // Added even when the sound is unknown, so the sounds after it keep their places:
                // key k plays entry k - 1.
                s.keySounds.push_back(content::keep(file));
            }
        } else if (head == "judging") {
            steps(body, &s.judging);
        } else if (head == "right") {
            steps(body, &s.right);
        } else if (head == "wrong") {
            steps(body, &s.wrong);
        } else {
            fault("expected key sounds, judging, right or wrong: " + std::string(head));
        }
    }

    void counterLine(CounterLock& c, std::string_view head, std::string_view body) {
        // A filled answer is the mark that this lock has had its right line; a second one is
        // refused rather than added to the first.
        if (!content::eat(head, "right ") || !c.required.empty()) {
            fault("expected one right V1, V2, …: STEPS");
            return;
        }
        if (!numbers(head, &c.required)) return;
        // counterCheck compares the whole vectors, so an answer with another number of values
        // could not be reached by pressing. The same goes for a value outside 0 to top, tested
        // next.
        if (int(c.required.size()) != c.buttons) {
            fault("counter " + std::string(c.name) + " has " + std::to_string(c.buttons) +
                  " counters");
        }
        for (int v : c.required) {
            if (v < 0 || v > c.top)
                fault("a counter of " + std::string(c.name) + " tops at " + std::to_string(c.top));
        }
        steps(body, &c.right);
    }

    void socketLine(SocketSet& set, std::string_view head, std::string_view body) {
        if (head == "filling") return steps(body, &set.filling);
        if (head == "filled") return steps(body, &set.filled);
        Socket s;
        const auto parts = content::split(body, ',');
        std::string_view flag = parts.size() == 3 ? parts[1] : "";
        std::string_view then = parts.size() == 3 ? parts[2] : "";
        if (!content::integer(head, &s.tag) || parts.size() != 3 || !content::eat(flag, "flag ") ||
            !content::eat(then, "then ") || !content::isName(then)) {
            fault("expected TAG: ITEM, flag F, then EVENT");
            return;
        }
        if (!ItemCatalogue::byKey(parts[0])) fault("unknown item " + std::string(parts[0]));
        // It must be a known key of type Bool, because fillSocket writes it with setBool.
        const auto type = content::keyType(flag);
        if (!type || *type != content::KeyType::Bool) fault("unknown flag " + std::string(flag));
        s.item = content::keep(parts[0]);
        s.flag = content::keep(flag);
        s.event = content::keep(then);
        // Noted beside the events that steps start, so crossCheck looks up a socket's event in the
        // same way.
        rows_.eventsUsed.emplace_back(line_, std::string(then));
        set.sockets.push_back(s);
    }

    void dialLine(Dial& d, std::string_view head, std::string_view body) {
        if (head == "confirmed") return steps(body, &d.confirmed);
        if (head == "right") return steps(body, &d.right);
        if (head == "wrong") return steps(body, &d.wrong);
        DialStage stage;
        // A stage after the first turns as the one before it says.
        stage.clockwiseAfter = d.stages.empty() || d.stages.back().clockwiseAfter;
        std::string_view hour = head;
        if (!content::eat(hour, "stage ")) {
            fault("expected stage H[ then clockwise|anticlockwise], confirmed, right or wrong");
            return;
        }
        // The 6 is the length of " then ". "stage 3 then anticlockwise" gives hour 3 and a hand
        // that turns anticlockwise once that stage is confirmed; a plain "stage 8" after it keeps
        // anticlockwise.
        if (const std::size_t then = hour.find(" then "); then != std::string_view::npos) {
            const std::string_view way = hour.substr(then + 6);
            if (way != "clockwise" && way != "anticlockwise") {
                fault("expected then clockwise or then anticlockwise");
                return;
            }
            stage.clockwiseAfter = way == "clockwise";
            hour = hour.substr(0, then);
        }
        // The same range that turn() keeps the hand's hour in; an hour outside it could not be
        // matched.
        if (!content::integer(hour, &stage.hour) || stage.hour < 0 || stage.hour > 11) {
            fault("a dial's hour is 0 … 11: " + std::string(hour));
            return;
        }
        steps(body, &stage.right);
        d.stages.push_back(std::move(stage));
    }

    Rows& rows_;
    content::Faults& faults_;
    // The line that fault() reports on. It follows the text while reading and is moved back to the
    // heads for the final checks.
    int line_ = 0;
    Open open_ = Open::None;
    std::set<std::string> names_;
};

void readPuzzles(std::string_view text, Rows& rows, content::Faults& faults) {
    Reader(rows, faults).read(text);
}

// The one copy of the rows, made on the first call; the lookups, the fault list and crossCheck all
// go through it.
content::Loaded<Rows>& loaded() {
    static content::Loaded<Rows> table(kPuzzlesFile, &readPuzzles);
    return table;
}

template <class Row>
const Row* byName(const std::vector<Row>& rows, std::string_view name) {
    // The first row of that name, or null. The pointer leads into the vector itself, so it is good
    // only while those rows stay in place.
    for (const Row& row : rows) {
        if (row.name && name == row.name) return &row;
    }
    return nullptr;
}

// --- the mechanics -----------------------------------------------------------------------------

pf::Store& store() {
    return pf::Store::get();
}

GameService& items() {
    return *GameService::create();
}

// Null both when no child has the tag and when the child is not a sprite, so callers test the
// result before they draw.
pf::Sprite* sprite(exploration::Frame& scene, int tag) {
    return dynamic_cast<pf::Sprite*>(scene.child(tag));
}

// The current view's name without ".png", for the key pictures.
std::string_view stem(const char* view) {
    std::string_view s(view);
    if (s.ends_with(".png")) s.remove_suffix(4);
    return s;
}

// A key: remembered for the judgement a moment later, and shown pressed.
void key(exploration::Frame& scene, const KeySequence& seq, const Press& press) {
    SequenceState& state = scene.puzzles().sequence(seq.name);
    state.key = press.k;
    if (seq.keySounds.empty()) {
        // Without key sounds the key's own picture is made visible, and its tag is kept so that
        // judgeSequence can hide it again.
        if (pf::Sprite* lit = sprite(scene, press.tag)) lit->setOpacity(255);
        state.litTag = press.tag;
        return;
    }
    // In the view "desk.png", key 3 shows "deskbutton3.png".
    const std::string picture =
        std::string(stem(scene.currentView())) + "button" + std::to_string(press.k) + ".png";
    scene.changeBackGround1(internViewName(picture));
    // Keys count from 1 and the sounds from 0. A key with no sound of its own still shows its
    // picture, silently.
    if (press.k >= 1 && press.k <= int(seq.keySounds.size())) {
        pf::Audio::get().playEffect(seq.keySounds[std::size_t(press.k - 1)]);
    }
}

// Judges the key last pressed against the answer: one more right key moves on, the last one
// runs the answer's steps, any other starts over.
void judgeSequence(exploration::Frame& scene, const KeySequence& seq) {
    SequenceState& state = scene.puzzles().sequence(seq.name);
    if (state.litTag) {
        if (pf::Node* lit = scene.child(state.litTag)) lit->setOpacity(0);
        state.litTag = 0;
    }
    steps::runAll(scene, seq.judging);
    // stage is the number of the key now due, from 1. With the answer 3, 1, 2, key 3 moves stage 1
    // to 2, key 1 moves it to 3, and key 2 at stage 3 equals the key count, so the right steps
    // run. Any other key on the way runs the wrong steps at once.
    const int keys = static_cast<int>(seq.answer.size());
    const int stage = state.stage;
    const bool right =
        stage >= 1 && stage <= keys && state.key == seq.answer[std::size_t(stage - 1)];
    // Used up, so one press is not judged twice.
    state.key = 0;
    if (right && stage < keys) {
        state.stage = stage + 1;
        return;
    }
    // A later visit plays from the first key again.
    state.stage = 0;
    steps::runAll(scene, right ? seq.right : seq.wrong);
}

// A key starts the progress and one judgement a moment later; a key while the judgement is
// pending only changes what it will judge.
void pressCheck(exploration::Frame& scene, const KeySequence& seq) {
    SequenceState& state = scene.puzzles().sequence(seq.name);
    // Stage 0 means not started, and judgeSequence accepts nothing below 1, so the first press has
    // to open stage 1.
    if (state.stage == 0) state.stage = 1;
    // The name is part of the timer's, so each sequence has its own pending judgement.
    const std::string timer = "judge " + std::string(seq.name);
    if (scene.pending(timer)) return;
    // The name outlives a table read again; the row is found when the judgement comes.
    scene.after(seq.judgeDelay, timer, [&scene, name = seq.name] {
        if (const KeySequence* now = findSequence(name)) judgeSequence(scene, *now);
    });
}

void counterButton(exploration::Frame& scene, const CounterLock& lock, const Press& press) {
    if (press.k < 1 || press.k > lock.buttons) return;
    // The vector was sized from the lock's button count when it was first asked for, and k was
    // held to that count just above. The reference writes the new value straight into the scene's
    // state.
    int& c = scene.puzzles().counter(lock.name)[std::size_t(press.k - 1)];
    const int old = c;
    pf::Sprite* button = sprite(scene, press.tag);
    // Past the top the counter returns to 0: with top 3 it goes 0, 1, 2, 3, 0. Zero is shown by
    // hiding the sprite, so no "count0" picture is asked for. With the stem "lock", button 2 at 3
    // shows "lock2count3.png".
    if (old == lock.top) {
        c = 0;
        if (button) button->setOpacity(0);
    } else {
        c = old + 1;
        if (button) {
            button->setOpacity(255);
            button->setTexture(std::string(lock.stem) + std::to_string(press.k) + "count" +
                               std::to_string(c) + ".png");
        }
    }
}

void counterCheck(exploration::Frame& scene, const CounterLock& lock) {
    // Every counter must match at once. A wrong setting runs nothing and leaves the counters as
    // they are.
    if (scene.puzzles().counter(lock.name) == lock.required) steps::runAll(scene, lock.right);
}

void fillSocket(exploration::Frame& scene, const SocketSet& set, const Press& press) {
    const Socket* s = socketOf(set, press.tag);
    // Does nothing unless the selected item is the one this socket takes.
    if (!s || store().getString(keys::kSelectItem, keys::kNoSelection) != s->item) return;
    // The order matters to the rows' steps: the filling steps run while the item is still held and
    // the flag not yet written, the filled steps after both. The socket's event comes last, when
    // its picture is already visible.
    steps::runAll(scene, set.filling);
    scene.makeItemSelectedFrameOff();
    items().lostItemService(s->item);
    // Filling sets the flag to false, not true; conditions that test it must be written that way
    // round.
    store().setBool(s->flag, false);
    steps::runAll(scene, set.filled);
    if (pf::Sprite* picture = sprite(scene, press.tag)) picture->setOpacity(255);
    scene.runEvent(s->event);
}

// The turn button's picture follows the way the next press turns the hand.
void showWay(exploration::Frame& scene, const Dial& dial, bool clockwise) {
    if (pf::Sprite* button = sprite(scene, dial.buttonTag)) {
        button->setTexture(clockwise ? dial.clockwisePicture : dial.anticlockwisePicture);
    }
}

void turn(exploration::Frame& scene, const Dial& dial) {
    DialState& d = scene.puzzles().dial(dial.name);
    // One press is one hour, 30 of the 360 degrees. The hour wraps, 11 to 0 and 0 to 11, but the
    // angle does not: twelve clockwise presses from the start bring the hour back while the angle
    // has grown by 360.
    if (d.clockwise) {
        d.angle += 30;
        d.hour = d.hour + 1 > 11 ? 0 : d.hour + 1;
    } else {
        d.angle -= 30;
        d.hour = d.hour - 1 < 0 ? 11 : d.hour - 1;
    }
    if (pf::Node* hand = scene.child(dial.handTag)) hand->setRotation(d.angle);
    pf::log("%d時", d.hour);
    d.moved = true;
    // confirm ignores a dial at stage 0, so the hand must be turned at least once before a
    // confirmation counts.
    if (d.stage == 0) d.stage = 1;
}

void confirm(exploration::Frame& scene, const Dial& dial) {
    DialState& d = scene.puzzles().dial(dial.name);
    const int stageCount = static_cast<int>(dial.stages.size());
    if (d.stage < 1 || d.stage > stageCount) return;
    const DialStage& stage = dial.stages[std::size_t(d.stage - 1)];
    const bool right = d.hour == stage.hour;

    if (d.stage < stageCount) {
        // The first stage starts a new combination; later ones can only keep it right.
        d.sequenceCorrect = (d.stage == 1 || d.sequenceCorrect) && right;
        if (d.sequenceCorrect) steps::runAll(scene, stage.right);
        // The turning direction changes and the confirmed steps run whether the hour was right or
        // not.
        d.clockwise = stage.clockwiseAfter;
        showWay(scene, dial, d.clockwise);
        ++d.stage;
        d.moved = false;
        steps::runAll(scene, dial.confirmed);
        return;
    }

    // The last stage needs its own hour and all the earlier ones right.
    if (right && d.sequenceCorrect) {
        steps::runAll(scene, stage.right);
        steps::runAll(scene, dial.right);
    } else {
        steps::runAll(scene, dial.wrong);
    }
    // Right or wrong, the dial starts over. The hand and the button's picture are set here too,
    // because replacing the state does not redraw them.
    d = DialState{};
    if (pf::Node* hand = scene.child(dial.handTag)) hand->setRotation(0);
    showWay(scene, dial, d.clockwise);
}

// A picture the puzzle drives must be in its view's layout.
void needPicture(content::Faults& faults, int line, const char* view, int tag,
                 const std::string& what) {
    // Both tag and kind must fit: an element with the right tag but of another kind is still
    // reported.
    for (const LayoutElement& e : layoutOf(view)) {
        if (e.tag == tag && e.kind == ElementKind::Picture) return;
    }
    faults.add(line, what + " (tag " + std::to_string(tag) + ") is not a picture of " + view);
}

}  // namespace

const Table& table() {
    return loaded().data().table;
}

// Only what reading the file found; crossCheck adds its findings to the list its caller passes.
const std::vector<content::Fault>& puzzleFaults() {
    return loaded().faults();
}

const KeySequence* findSequence(std::string_view name) {
    return byName(table().sequences, name);
}
const CounterLock* findCounterLock(std::string_view name) {
    return byName(table().counters, name);
}
const SocketSet* findSocketSet(std::string_view name) {
    return byName(table().sockets, name);
}
const Dial* findDial(std::string_view name) {
    return byName(table().dials, name);
}

bool isPuzzle(steps::Puzzle kind, std::string_view name) {
    switch (kind) {
        case steps::Puzzle::Key:
            return findSequence(name) != nullptr;
        case steps::Puzzle::Counter:
            return findCounterLock(name) != nullptr;
        case steps::Puzzle::Socket:
            return findSocketSet(name) != nullptr;
        case steps::Puzzle::Turn:
            return findDial(name) != nullptr;
        case steps::Puzzle::Judge:
            // Socket sets are left out: a socket is decided by the press itself in fillSocket, so
            // there is nothing to judge later.
            return findSequence(name) || findCounterLock(name) || findDial(name);
        case steps::Puzzle::None:
            break;
    }
    return false;
}

const Socket* socketOf(const SocketSet& set, int tag) {
    for (const Socket& s : set.sockets) {
        if (s.tag == tag) return &s;
    }
    return nullptr;
}

SequenceState& State::sequence(std::string_view name) {
    // The entry is made on the first request, so callers get a fresh state for a puzzle not yet
    // played and need no null test.
    auto it = sequences.find(name);
    if (it == sequences.end()) it = sequences.emplace(std::string(name), SequenceState{}).first;
    return it->second;
}

DialState& State::dial(std::string_view name) {
    auto it = dials.find(name);
    if (it == dials.end()) it = dials.emplace(std::string(name), DialState{}).first;
    return it->second;
}

std::vector<int>& State::counter(std::string_view name) {
    auto it = counters.find(name);
    if (it == counters.end()) {
        // The row gives the number of counters, all starting at 0. An unknown name gets an empty
        // vector.
        const CounterLock* lock = findCounterLock(name);
        it = counters.emplace(std::string(name), std::vector<int>(lock ? lock->buttons : 0)).first;
    }
    return it->second;
}

void crossCheck(content::Faults& faults) {
    const Rows& rows = loaded().data();
    for (const CounterLock& lock : rows.table.counters) {
        for (int k = 0; k < lock.buttons; ++k) {
            // With firstTag 11 and 4 buttons this checks the tags 11 to 14, the ones the view's
            // layout must hold.
            needPicture(faults, lock.line, lock.view, lock.firstTag + k,
                        std::string(lock.name) + " counter " + std::to_string(k + 1));
        }
    }
    for (const Dial& d : rows.table.dials) {
        needPicture(faults, d.line, d.view, d.handTag, std::string("the hand of ") + d.name);
        needPicture(faults, d.line, d.view, d.buttonTag, std::string("the button of ") + d.name);
        // A fresh dial turns clockwise, so its button starts with that picture.
        for (const LayoutElement& e : layoutOf(d.view)) {
            if (e.tag == d.buttonTag && e.kind == ElementKind::Picture &&
                std::string_view(e.file) != d.clockwisePicture) {
                faults.add(d.line, std::string("the button of ") + d.name + " is drawn as " +
                                       e.file + ", not its clockwise picture " +
                                       d.clockwisePicture);
            }
        }
    }
    for (const SocketSet& set : rows.table.sockets) {
        for (const Socket& s : set.sockets) {
            // Reported on the line of the set's head, not on the socket's own line.
            needPicture(faults, set.line, set.view, s.tag, std::string("the socket for ") + s.item);
        }
    }
    for (const auto& [line, name] : rows.eventsUsed) {
        // The rows write an event without its prefix, so it is put in front for the lookup.
        if (!events::findEvent(events::kEventPrefix + name)) {
            faults.add(line, "unknown event " + name);
        }
    }
    for (const auto& [line, name] : rows.framesUsed) {
        if (!events::findFrames(name)) faults.add(line, "unknown frames " + name);
    }
    // The keys a sequence lights are pictures of the view whose rule presses them.
    for (const touch::Entry& e : touch::table()) {
        for (const touch::Test& t : e.tests) {
            // A set, so a decision that presses the same sequence in several steps gives one fault
            // for the tag, not one for each step. Sequences with key sounds are passed over, since
            // they light no picture.
            std::set<const KeySequence*> lit;
            steps::forEachStepOf(t.decision, [&](const steps::Step& s) {
                if (s.op != steps::Op::Puzzle || s.puzzle != steps::Puzzle::Key) return;
                const KeySequence* seq = s.text ? findSequence(s.text) : nullptr;
                if (seq && seq->keySounds.empty()) lit.insert(seq);
            });
            for (const KeySequence* seq : lit) {
                needPicture(faults, seq->line, e.view, t.tag,
                            std::string("key ") + std::to_string(t.k) + " of " + seq->name);
            }
        }
    }
}

void operate(exploration::Frame& scene, const steps::Step& step, const Press& press) {
    // A step without text becomes an empty name. A name not found in the table of its kind does
    // nothing.
    const std::string_view name = step.text ? step.text : "";
    switch (step.puzzle) {
        case steps::Puzzle::Key:
            if (const KeySequence* seq = findSequence(name)) key(scene, *seq, press);
            break;
        case steps::Puzzle::Counter:
            if (const CounterLock* lock = findCounterLock(name)) counterButton(scene, *lock, press);
            break;
        case steps::Puzzle::Socket:
            if (const SocketSet* set = findSocketSet(name)) fillSocket(scene, *set, press);
            break;
        case steps::Puzzle::Turn:
            if (const Dial* dial = findDial(name)) turn(scene, *dial);
            break;
        case steps::Puzzle::Judge:
            // The order of the three tries does not matter, as the reader refuses a name used
            // twice. A sequence is judged after its delay, a counter lock or a dial at once.
            if (const KeySequence* seq = findSequence(name)) {
                pressCheck(scene, *seq);
            } else if (const CounterLock* lock = findCounterLock(name)) {
                counterCheck(scene, *lock);
            } else if (const Dial* dial = findDial(name)) {
                confirm(scene, *dial);
            }
            break;
        case steps::Puzzle::None:
            break;
    }
}

}  // namespace puzzles
