// The step vocabulary and its reader, shared by the touch rules and the story events.
#include "game/content/steps.h"

#include "game/content/content.h"
#include "game/content/names.h"

namespace steps {

namespace {

// Indexed by the numeric value of Arg, so the entries must stand in the order of that enum;
// vocabulary() prints one after the operation's words. "NAME" appears twice because Frames and
// Puzzle each need their own slot.
constexpr std::string_view kArgWords[] = {
    "",
    "VIEW|[CHOICE]",
    "VIEW",
    "[VIEW]",
    "PICTURE",
    "N",
    "N [keeping icon ads]",
    "EVENT",
    "T EVENT",
    "N every T first D EVENT",
    "ITEM",
    "SOUND",
    "TEXT",
    "NAME",
    "ITEM flag FLAG then EVENT",
    "NAME",
    "from S over T",
    "KEY := true|false|N",
    "( DECISION )",
};
// Compares only the counts, and relies on Nested staying the last enumerator. Two swapped entries
// would still compile and give wrong words in vocabulary().
static_assert(std::size(kArgWords) == static_cast<std::size_t>(Arg::Nested) + 1,
              "one word for every kind of argument");

// What a puzzle operation may name, for its faults.
std::string_view kindName(Puzzle kind) {
    switch (kind) {
        case Puzzle::Key:
            return "key sequence";
        case Puzzle::Counter:
            return "counter lock";
        case Puzzle::Socket:
            return "socket set";
        case Puzzle::Turn:
            return "dial";
        // Judge has no word of its own and lands here with None.
        default:
            return "puzzle";
    }
}

// Turns the text of one step into a Step. The methods fill *out as they go, so after a false
// return it may be half written and the caller has to drop it. Faults go to the context, under the
// line it holds.
class Reader {
  public:
    explicit Reader(ReadContext& ctx) : ctx_(ctx) {}

    // Tries the forms in a fixed order: a parenthesised decision, the table of operations, an
    // assignment, and last the unknown-action fault. The fields a form does not use are left
    // alone, so the caller passes a fresh Step.
    bool step(std::string_view s, Step* out) {
        s = content::trim(s);
        if (s.empty()) return fault("an empty step");
        if (s.front() == '(') {
            if (s.back() != ')') return fault("unclosed ( in " + std::string(s));
            out->op = Op::Decide;
            // Drops the outer parentheses and recurses through readDecision, readSteps and
            // readStep. The step counts as read whatever the branches reported; their faults are
            // found only in the context.
            out->nested = readDecision(s.substr(1, s.size() - 2), ctx_);
            return true;
        }
        for (const Operation& w : operations()) {
            // Assign and Nested are recognised by shape elsewhere in this method. A row without
            // words must be skipped too, since an empty prefix would match any step.
            if (w.arg == Arg::Assign || w.arg == Arg::Nested || w.words.empty()) continue;
            // A new copy for each row, because eat() cuts the matched words off the front.
            std::string_view rest = s;
            // An operation without an argument must equal the whole step; the others need only
            // start it. The first row that matches is final, even when its argument then fails,
            // which is why longer words have to come before their own beginnings.
            if (w.arg == Arg::None ? rest != w.words : !content::eat(rest, w.words)) continue;
            // "hide" alone or "hide VIEW"; not "hideX".
            if (w.arg == Arg::OptView && !rest.empty() && rest.front() != ' ') continue;
            // Both are set before argument() runs, because its Puzzle case reads out->puzzle to
            // know which kind of puzzle the name must be.
            out->op = w.op;
            out->puzzle = w.puzzle;
            return argument(w.arg, content::trim(rest), out);
        }
        // The blanks around := are part of the separator. In "event404a := false" it is found at
        // 9, so the key is the first nine characters and the value starts at 13.
        if (const std::size_t assign = s.find(" := "); assign != std::string_view::npos) {
            const std::string_view key = content::trim(s.substr(0, assign));
            const std::string_view value = content::trim(s.substr(assign + 4));
            if (!content::isName(key)) return fault("bad name " + std::string(key));
            // Step holds bare pointers while the key is a view into the text being read, so the
            // name is kept for the life of the process.
            out->text = content::keep(key);
            const auto type = content::keyType(key);
            // The value picks the operation and the key's type must then agree. A string key fails
            // on both paths, so only flags and integers can be assigned.
            if (value == "true" || value == "false") {
                out->op = Op::SetFlag;
                out->number = value == "true" ? 1 : 0;
                if (!type) return fault("unknown flag " + std::string(key));
                if (*type != content::KeyType::Bool)
                    return fault(std::string(key) + " is not a flag");
                return true;
            }
            if (!type || *type != content::KeyType::Int) {
                return fault("a flag takes true or false: " + std::string(s));
            }
            out->op = Op::SetInt;
            if (!content::integer(value, &out->number))
                return fault("bad number " + std::string(value));
            return true;
        }
        return fault("unknown action " + std::string(s));
    }

  private:
    // Returns false in every case, so a caller can report and fail in a single return statement.
    bool fault(std::string message) {
        ctx_.faults->add(ctx_.line, std::move(message));
        return false;
    }

    // Looks up "bg4-1" as "bg4-1.png" and returns the view table's own pointer, which needs no
    // keep(). Null means the fault is already reported.
    const char* view(std::string_view name) {
        const char* v = content::knownView(std::string(content::trim(name)) + ".png");
        if (!v) fault("unknown view " + std::string(name));
        return v;
    }

    // Checks only the spelling of the name. Whether the event exists cannot be known yet, as its
    // row may come later, so the name is noted with its line for a later check.
    bool event(std::string_view name, const char** out) {
        name = content::trim(name);
        if (!content::isName(name)) return fault("bad event name " + std::string(name));
        if (ctx_.eventsUsed) ctx_.eventsUsed->emplace_back(ctx_.line, std::string(name));
        *out = content::keep(name);
        return true;
    }

    // Fills either `item`, for the bracketed forms, or `text`, for a plain key; in the first case
    // `text` stays null.
    bool item(std::string_view key, Step* s) {
        key = content::trim(key);
        // The chalice or the wine in whatever form the player holds it.
        if (key == "[chalice]" || key == "[wine]") {
            s->item = key == "[chalice]" ? ItemChoice::Chalice : ItemChoice::Wine;
            return true;
        }
        if (!content::isName(key)) return fault("bad name " + std::string(key));
        s->text = content::keep(key);
        if (!content::isItem(key)) return fault("unknown item " + std::string(key));
        return true;
    }

    // Expects the brackets still on. Both callers test for them at each end, so there are at least
    // two characters and the length below cannot wrap around.
    bool choice(std::string_view s, Step* out) {
        const std::string_view name = s.substr(1, s.size() - 2);
        out->choice = content::keep(name);
        if (!content::isChoice(name)) return fault("unknown choice " + std::string(s));
        return true;
    }

    // Reads what follows the operation's words, already trimmed, into the fields that kind of
    // argument uses.
    bool argument(Arg arg, std::string_view s, Step* out) {
        switch (arg) {
            case Arg::None:
                return true;
            case Arg::Target:
                if (s.starts_with('[') && s.ends_with(']')) return choice(s, out);
                out->view = view(s);
                return out->view != nullptr;
            case Arg::View:
                out->view = view(s);
                return out->view != nullptr;
            case Arg::OptView:
                // The view stays null, which Op::Hide takes as the current view.
                if (s.empty()) return true;
                out->view = view(s);
                return out->view != nullptr;
            case Arg::Picture: {
                if (s.starts_with('[') && s.ends_with(']')) return choice(s, out);
                if (!content::isName(s)) return fault("bad picture " + std::string(s));
                const std::string file = std::string(s) + ".png";
                // Any picture of the pack is allowed here, not only views, so there is no view
                // table pointer to borrow and the file name is kept instead.
                out->view = content::keep(file);
                if (!content::knownPicture(file)) return fault("unknown picture " + std::string(s));
                return true;
            }
            case Arg::Number:
                if (!content::integer(s, &out->number))
                    return fault("bad number " + std::string(s));
                return true;
            case Arg::Story:
                // Splits at the first blank: "12 keeping icon ads" leaves "12" for the number, and
                // the rest must match exactly.
                if (const std::size_t sp = s.find(' '); sp != std::string_view::npos) {
                    if (content::trim(s.substr(sp)) != "keeping icon ads") {
                        return fault("bad story scene " + std::string(s));
                    }
                    out->keepIconAds = true;
                    s = s.substr(0, sp);
                }
                if (!content::integer(s, &out->number))
                    return fault("bad number " + std::string(s));
                return true;
            case Arg::Event:
                return event(s, &out->text);
            case Arg::After: {
                const std::size_t sp = s.find(' ');
                if (sp == std::string_view::npos ||
                    !content::decimal(s.substr(0, sp), &out->seconds)) {
                    return fault("expected after SECONDS EVENT");
                }
                // For "1 403a" the seconds are 1 and the event is "403a". Further words would stay
                // in the name and fail the name check, as it allows no blanks.
                return event(s.substr(sp + 1), &out->next);
            }
            case Arg::Repeat: {
                std::vector<std::string_view> w;
                // Splitting at blanks gives an empty part for each doubled blank; those are
                // dropped so that the word count holds.
                for (std::string_view x : content::split(s, ' ')) {
                    if (!x.empty()) w.push_back(x);
                }
                // The count is tested first because it guards the indexing after it, and the range
                // of `number` last because it has to be read before. "3 every 0.5 first 1 404b"
                // gives number 3, seconds 0.5, delay 1 and event 404b.
                if (w.size() != 6 || !content::integer(w[0], &out->number) || w[1] != "every" ||
                    !content::decimal(w[2], &out->seconds) || w[3] != "first" ||
                    !content::decimal(w[4], &out->delay) || out->number < 1) {
                    return fault("expected repeat N every T first D EVENT");
                }
                return event(w[5], &out->next);
            }
            case Arg::Item:
                return item(s, out);
            case Arg::Sound: {
                if (!content::isName(s)) return fault("bad name " + std::string(s));
                const std::string file = std::string(s) + ".mp3";
                out->text = content::keep(file);
                if (!content::knownSound(file)) return fault("unknown sound " + file);
                return true;
            }
            case Arg::Text:
                out->text = content::keep(s);
                return true;
            case Arg::Frames:
                if (!content::isName(s)) return fault("bad frames name " + std::string(s));
                out->text = content::keep(s);
                // Only the name is stored and noted with its line; `frames` stays null here, since
                // the block may be written further down. A context without this list belongs to a
                // table that cannot run frames.
                if (ctx_.framesUsed) {
                    ctx_.framesUsed->emplace_back(ctx_.line, std::string(s));
                } else {
                    return fault("frames run only from the event table");
                }
                return true;
            case Arg::Placement: {
                // Both separators are six characters long, hence the sixes below. In "a flag b
                // then c" they are found at 1 and 8, so the flag is one character from 7 and the
                // event starts at 14.
                const std::size_t flag = s.find(" flag ");
                const std::size_t then = s.find(" then ");
                if (flag == std::string_view::npos || then == std::string_view::npos ||
                    then < flag) {
                    return fault("expected ITEM flag FLAG then EVENT");
                }
                // The result is collected instead of returned at once, so one reading reports a
                // bad item, flag and event together.
                bool ok = item(s.substr(0, flag), out);
                const std::string_view key = content::trim(s.substr(flag + 6, then - flag - 6));
                out->text2 = content::keep(key);
                const auto type = content::keyType(key);
                if (!type || *type != content::KeyType::Bool)
                    ok = fault("unknown flag " + std::string(key));
                // event() stands left of && so that it runs even when an earlier part has failed.
                return event(s.substr(then + 6), &out->next) && ok;
            }
            case Arg::Assign:
            case Arg::Nested:
                return false;  // not forms that start with words
            case Arg::Puzzle:
                if (!content::isName(s)) return fault("bad puzzle name " + std::string(s));
                out->text = content::keep(s);
                if (ctx_.inPuzzles) return fault("a puzzle's steps name no puzzle");
                if (!content::isPuzzle(out->puzzle, s)) {
                    return fault("unknown " + std::string(kindName(out->puzzle)) + " " +
                                 std::string(s));
                }
                return true;
            case Arg::Zoom: {
                const auto w = content::words(s);
                // The starting scale goes into `delay` and the duration into `seconds`: "from 1.2
                // over 3" gives 1.2 and 3.
                if (w.size() != 4 || w[0] != "from" || !content::decimal(w[1], &out->delay) ||
                    w[2] != "over" || !content::decimal(w[3], &out->seconds)) {
                    return fault("expected zoom from S over T");
                }
                return true;
            }
        }
        return false;
    }

    ReadContext& ctx_;
};

// The colon that ends a guard: the first one outside parentheses that is not ":=".
std::size_t guardColon(std::string_view s) {
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')') --depth;
        // A colon that ends the text counts as well, so the bound is tested before the next
        // character is looked at.
        if (s[i] == ':' && depth == 0 && (i + 1 == s.size() || s[i + 1] != '=')) return i;
    }
    return std::string_view::npos;
}

}  // namespace

bool readStep(std::string_view text, Step* step, ReadContext& ctx) {
    return Reader(ctx).step(text, step);
}

// Appends to *out and carries on after a bad step, so each bad step gets its fault. The good ones
// stay in the list even when the result is false.
bool readSteps(std::string_view text, Steps* out, bool* continues, ReadContext& ctx) {
    bool ok = true;
    for (std::string_view s : content::split(content::trim(text), ';')) {
        // Empty parts are accepted, so a trailing ";" does no harm and an empty text reads as no
        // steps.
        if (s.empty() || s == "nothing") continue;
        // This word belongs to the list and not to a step, so it is handled before readStep, which
        // would look for an operation of that name.
        if (s == "continue") {
            if (continues) {
                *continues = true;
            } else {
                ok = false;
                ctx.faults->add(ctx.line, "continue is only for touch rules");
            }
            continue;
        }
        Step step;
        if (readStep(s, &step, ctx)) {
            out->push_back(std::move(step));
        } else {
            ok = false;
        }
    }
    return ok;
}

// Branches keep their written order, which matters because the first one that holds decides. There
// is no success result; a caller learns of trouble from the faults in the context.
std::vector<Branch> readDecision(std::string_view text, ReadContext& ctx) {
    std::vector<Branch> branches;
    for (std::string_view part : content::split(text, '|')) {
        Branch b;
        std::string_view body = part;
        // "if " is removed here but "with " is only tested for and left in place, so that the code
        // below can still tell the two guards apart.
        if (content::eat(part, "if ") || part.starts_with("with ")) {
            const std::size_t colon = guardColon(part);
            if (colon == std::string_view::npos) {
                ctx.faults->add(ctx.line, "a guard without ':' in " + std::string(part));
                // Without the colon the guard cannot be told from the steps, so the whole branch
                // is dropped and the next one is read.
                continue;
            }
            std::string_view guard = content::trim(part.substr(0, colon));
            body = part.substr(colon + 1);
            b.when = content::eat(guard, "with ")
                         ? rules::parseSelection(guard, *ctx.faults, ctx.line)
                         : rules::parse(guard, *ctx.faults, ctx.line);
            if (ctx.checkConditions) rules::check(b.when, *ctx.faults, ctx.line);
        } else if (content::eat(part, "else:")) {
            body = part;
        }
        // The result is not used: a branch with a bad step is still added, without that step.
        readSteps(body, &b.steps, &b.continues, ctx);
        branches.push_back(std::move(b));
    }
    return branches;
}

// Visits a step before the steps nested in it, by calling the overload for decisions, which calls
// back here. The `last` steps of a frame animation are not entered.
void forEachStepOf(const Steps& list, const std::function<void(const Step&)>& fn) {
    for (const Step& s : list) {
        fn(s);
        forEachStepOf(s.nested, fn);
    }
}

void forEachStepOf(const std::vector<Branch>& decision,
                   const std::function<void(const Step&)>& fn) {
    for (const Branch& b : decision) forEachStepOf(b.steps, fn);
}

std::vector<std::string> vocabulary() {
    std::vector<std::string> out;
    for (const Operation& w : operations()) {
        const std::string_view arg = kArgWords[static_cast<int>(w.arg)];
        // These two have no leading words; their argument text is already the complete form.
        if (w.arg == Arg::Assign || w.arg == Arg::Nested) {
            out.emplace_back(arg);
            continue;
        }
        if (w.words.empty()) continue;
        // Trimmed so that a blank at the end of the table's words does not double the one added
        // before the argument.
        std::string line(content::trim(w.words));
        if (!arg.empty()) line += " " + std::string(arg);
        out.push_back(line);
    }
    return out;
}

}  // namespace steps
