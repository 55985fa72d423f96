// Reading, checking and evaluating conditions.
#include "game/content/condition.h"

#include "game/content/content.h"
#include "game/content/names.h"

namespace rules {

namespace {

// Gives the term's plain truth and leaves negate to holds(). Flags and numbers absent from the
// save state read as their first-run defaults.
bool value(const Term& t, const State& s) {
    switch (t.kind) {
        case Term::Kind::Flag:
            return s.flag(t.key, content::flagDefault(t.key));
        case Term::Kind::Selected:
            return s.selected == t.key;
        case Term::Kind::IntEquals:
            return s.number(t.key, content::numberDefault(t.key)) == t.value;
        case Term::Kind::ReturnViewIs:
            return s.returnView == t.key;
        case Term::Kind::AnimationStepIs:
            return s.animationStep == t.value;
        case Term::Kind::Enlarged:
            return s.enlarged == t.key;
        case Term::Kind::AtSpot:
            return s.spot == t.value;
    }
    return false;
}

// The terms that compare one of the scene's or the box's numbers: "animation step = N",
// "at spot N".
bool numberTerm(std::string_view word, Term* t, content::Faults& faults, int line) {
    static constexpr struct {
        std::string_view head;
        Term::Kind kind;
    } kTerms[] = {{"animation step = ", Term::Kind::AnimationStepIs},
                  {"at spot ", Term::Kind::AtSpot}};
    for (const auto& term : kTerms) {
        // The word is this function's own copy, so a failed match leaves the caller's text whole
        // for the other forms.
        if (!content::eat(word, term.head)) continue;
        t->kind = term.kind;
        if (!content::integer(content::trim(word), &t->value)) {
            faults.add(line, "bad number in " + std::string(word));
        }
        // A bad number still counts as a match. The fault is already recorded, and returning false
        // would make parse() read the remaining text as another form and report it again.
        return true;
    }
    return false;
}

}  // namespace

// "A and not B or C" is held as the groups {A, not B} and {C}. With A and B both true the first
// group fails at B, and the result rests on C.
bool holds(const Condition& c, const State& state) {
    if (c.always()) return true;
    for (const auto& group : c.anyOf) {
        bool all = true;
        for (const Term& t : group) {
            // A term fails when its truth equals its negation: true under "not", or false without
            // it.
            if (value(t, state) == t.negate) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

// Faults do not stop the reading, so one pass can report several, and the condition returned is
// usable only if none were added. Empty text is a fault, not "always": it yields one group with
// one nameless term.
Condition parse(std::string_view text, content::Faults& faults, int line) {
    Condition c;
    // Splitting at "or" before "and" is what makes "and" bind tighter.
    for (std::string_view group : content::splitWord(text, " or ")) {
        std::vector<Term> terms;
        for (std::string_view word : content::splitWord(group, " and ")) {
            Term t;
            word = content::trim(word);
            if (content::eat(word, "not ")) t.negate = true;
            word = content::trim(word);
            // This form and the number terms contain " = " themselves, so they must be tried
            // before the general KEY = N, which would take "return view" for a key.
            if (content::eat(word, "return view = ")) {
                t.kind = Term::Kind::ReturnViewIs;
                // The extension is added so that the key can be compared directly with
                // State::returnView.
                t.key = std::string(content::trim(word)) + ".png";
                if (!content::knownView(t.key))
                    faults.add(line, "unknown view " + std::string(word));
                terms.push_back(std::move(t));
                continue;
            }
            if (numberTerm(word, &t, faults, line)) {
                terms.push_back(std::move(t));
                continue;
            }
            if (content::eat(word, "enlarged ")) {
                t.kind = Term::Kind::Enlarged;
                word = content::trim(word);
            } else if (content::eat(word, "with ")) {
                t.kind = Term::Kind::Selected;
                // The spaces are required. "coins = 3" splits into the key "coins" and 3, while
                // "coins=3" stays whole and fails the name test below.
                word = content::trim(word);
            } else if (std::size_t eq = word.find(" = "); eq != std::string_view::npos) {
                t.kind = Term::Kind::IntEquals;
                if (!content::integer(word.substr(eq + 3), &t.value)) {
                    faults.add(line, "bad number in " + std::string(word));
                }
                word = content::trim(word.substr(0, eq));
            }
            // A word that matched no form keeps the default kind, Flag.
            if (!content::isName(word)) faults.add(line, "bad condition " + std::string(word));
            t.key = std::string(word);
            terms.push_back(std::move(t));
        }
        c.anyOf.push_back(std::move(terms));
    }
    return c;
}

Condition parseSelection(std::string_view items, content::Faults& faults, int line) {
    Condition c;
    for (std::string_view k : content::split(items, ',')) {
        if (!content::isName(k)) faults.add(line, "bad item " + std::string(k));
        // Each item gets a group of its own, so "a, b" means a or b. An empty list gives one empty
        // name, which is reported.
        c.anyOf.push_back({Term{Term::Kind::Selected, std::string(k)}});
    }
    return c;
}

// parse() judges the form of a condition; this judges whether its keys exist and have the type the
// term reads. Only the first-run type is compared, not the number.
void check(const Condition& c, content::Faults& faults, int line) {
    for (const auto& group : c.anyOf) {
        for (const Term& t : group) {
            const auto type = content::keyType(t.key);
            switch (t.kind) {
                case Term::Kind::Flag:
                    if (!type) {
                        faults.add(line, "unknown flag " + t.key);
                    } else if (*type != content::KeyType::Bool) {
                        faults.add(line, t.key + " is not a flag");
                    }
                    break;
                case Term::Kind::IntEquals:
                    if (!type) {
                        faults.add(line, "unknown key " + t.key);
                    } else if (*type != content::KeyType::Int) {
                        faults.add(line, t.key + " is not a number");
                    }
                    break;
                case Term::Kind::Selected:
                case Term::Kind::Enlarged:
                    if (!content::isItem(t.key)) faults.add(line, "unknown item " + t.key);
                    break;
                // The view was looked up while parsing, and the other two carry only a number.
                case Term::Kind::ReturnViewIs:
                case Term::Kind::AnimationStepIs:
                case Term::Kind::AtSpot:
                    break;
            }
        }
    }
}

}  // namespace rules
