/*
 * Turns the text of a settings file into a Settings, or into one message saying why it cannot.
 * load reads the file whole and hands it to parse, which walks it line by line, looks each name up
 * in kKeys and calls that row's check. A check both judges the value and writes it, into a copy
 * that replaces the live object after the last line has passed. Reasons travel as strings, an
 * empty one meaning success. Values and unrecognised names go through maskedSecret before they
 * enter a message.
 */
#include "game/settings/settings.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/text.h"

namespace {

using pf::trim;

// True for an empty text, so callers that need at least one character test the size themselves.
bool allOf(std::string_view s, bool (*pred)(char)) {
    return std::all_of(s.begin(), s.end(), pred);
}
// Compares ranges directly: the result does not depend on the locale, and a negative char is
// simply no digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLowerHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}
bool isHostChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
}
// What a setting's name looks like; anything else on the left of '=' may be a pasted key.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

// Each check returns why a value is bad, or an empty string when it is good.
using Check = std::string (*)(std::string_view value, Settings& into, std::string Settings::*field);

// The last step of the text checks: it runs once the value has passed, so a refused value leaves
// the field untouched.
std::string store(std::string_view value, Settings& into, std::string Settings::*field) {
    into.*field = std::string(value);
    return {};
}

// N is the exact length. The digits are kept as text, so leading zeros survive: "000001" stays six
// characters.
template <std::size_t N>
std::string decimalDigits(std::string_view value, Settings& into, std::string Settings::*field) {
    if (value.size() != N || !allOf(value, isDigit)) {
        return "expected " + std::to_string(N) + " decimal digits";
    }
    return store(value, into, field);
}

std::string apiKey(std::string_view value, Settings& into, std::string Settings::*field) {
    if (value.size() != 40 || !allOf(value, isLowerHex)) {
        return "expected 40 lower-case hexadecimal digits";
    }
    return store(value, into, field);
}

std::string server(std::string_view value, Settings& into, std::string Settings::*field) {
    constexpr std::string_view scheme = "http://";
    if (!value.starts_with(scheme)) return "expected http://host[:port]";
    std::string_view rest = value.substr(scheme.size());
    if (rest.find('@') != std::string_view::npos) return "no user info allowed";
    // Even a lone trailing slash is refused, so a path can be appended to the stored value without
    // doubling it.
    if (rest.find_first_of("/?#") != std::string_view::npos) {
        return "no path allowed (the paths are the game's own)";
    }
    std::string_view host = rest, port;
    // An IPv6 literal has colons of its own, so the port is looked for after the ']'. "[::1]:8080"
    // gives close = 4, host "::1", rest ":8080" and port "8080".
    if (rest.starts_with('[')) {
        std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return "unclosed '[' in the host";
        host = rest.substr(1, close - 1);
        // inet_pton reads up to a NUL; every byte of the literal must be one it judged.
        if (host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
            return "bad IPv6 address";
        }
        // inet_pton needs a terminated string, which a view into the middle of the line is not.
        std::string literal(host);
        in6_addr addr;
        if (inet_pton(AF_INET6, literal.c_str(), &addr) != 1) return "bad IPv6 address";
        rest = rest.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return "expected ':' after ']'";
        if (!rest.empty()) port = rest.substr(1);
        if (!rest.empty() && port.empty()) return "empty port";
    } else {
        // Splits at the first colon; a second one stays in the port and fails the digit test
        // there, as in "a:1:2".
        std::size_t colon = rest.find(':');
        if (colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
            if (port.empty()) return "empty port";
        }
        if (host.empty()) return "empty host";
        if (!allOf(host, isHostChar)) return "host may hold only letters, digits, '.' and '-'";
        if (host.size() > Settings::kMaxHostChars) return "host longer than 253 characters";
        // Walks the parts between dots. For "a.b" the first part ends at 1; the next starts at 2,
        // finds no dot and ends at the size, 3; start then becomes 4 and the loop stops.
        for (std::size_t start = 0; start <= host.size();) {
            std::size_t dot = std::min(host.find('.', start), host.size());
            if (dot - start > 63) return "host has a part longer than 63 characters";
            start = dot + 1;
        }
    }
    // Empty here means that no port was given; a colon with nothing after it has already been
    // refused.
    if (!port.empty()) {
        // Length and digits are tested before std::stoi, which would throw on other text; five
        // digits always fit an int.
        if (port.size() > 5 || !allOf(port, isDigit)) return "port must be 1 to 65535";
        int n = std::stoi(std::string(port));
        if (n < 1 || n > 65535) return "port must be 1 to 65535";
    }
    return store(value, into, field);
}

// A decimal number from Lo to Hi (at most four digits), into an integer field.
template <int Lo, int Hi, int Settings::*Field>
std::string integer(std::string_view value, Settings& into, std::string Settings::*) {
    // The target comes from the template argument, because the shared Check signature can carry
    // only a pointer to a string field. The four-digit limit counts leading zeros: "0100" reads as
    // 100, "00008" is refused.
    const std::string why = "expected " + std::to_string(Lo) + " to " + std::to_string(Hi);
    if (value.empty() || value.size() > 4 || !allOf(value, isDigit)) return why;
    int n = std::stoi(std::string(value));
    if (n < Lo || n > Hi) return why;
    into.*Field = n;
    return {};
}

struct Key {
    std::string_view name;
    Check check;
    std::string Settings::*field;  // null for the numbers
};

// A new setting needs a row here. A text check must have a field to write through; the integer
// checks ignore theirs, hence the nullptr.
constexpr Key kKeys[] = {
    {"server", server, &Settings::server},
    {"imobile.publisher", decimalDigits<4>, &Settings::imobilePublisher},
    {"imobile.media", decimalDigits<6>, &Settings::imobileMedia},
    {"imobile.spot.title", decimalDigits<6>, &Settings::imobileSpotTitle},
    {"imobile.spot.menu", decimalDigits<6>, &Settings::imobileSpotMenu},
    {"nend.banner.key", apiKey, &Settings::nendBannerKey},
    {"nend.banner.spot", decimalDigits<6>, &Settings::nendBannerSpot},
    {"nend.icon.key", apiKey, &Settings::nendIconKey},
    {"nend.icon.spot", decimalDigits<6>, &Settings::nendIconSpot},
    {"api_level", integer<0, 1000, &Settings::apiLevel>, nullptr},
    {"texture_budget", integer<8, 4096, &Settings::textureBudgetMiB>, nullptr},
};

// Exact, case-sensitive match; null when no row has the name.
const Key* findKey(std::string_view name) {
    for (const Key& k : kKeys) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

std::string shownName(std::string_view name) {
    return allOf(name, isNameChar) ? std::string(name) : maskedSecret(std::string(name));
}

// The whole of a regular file of at most Settings::kMaxFileBytes, or why not. Opened without
// blocking, so a pipe or a device is refused instead of waited on.
std::string readSmallFile(const std::string& path, std::string* out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot read: ") + std::strerror(errno);
    // Closes the descriptor on every return below, the error ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file judged is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return std::string("cannot read: ") + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    char buf[4096];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::string("cannot read: ") + std::strerror(errno);
        if (n == 0) return {};
        // The limit is applied to the bytes really read, since a file can grow after fstat. On
        // failure *out may hold part of the text.
        if (out->size() + std::size_t(n) > Settings::kMaxFileBytes) return "larger than 64 KiB";
        out->append(buf, std::size_t(n));
    }
}

}  // namespace

bool Settings::load(const std::string& path, std::string* error) {
    std::string contents;
    if (std::string why = readSmallFile(path, &contents); !why.empty()) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return parse(contents, path, error);
}

// Keys the file does not mention keep the value this object already has. A null error is allowed
// and drops the message.
bool Settings::parse(std::string_view contents, const std::string& path, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (contents.size() > kMaxFileBytes) return fail(path + ": larger than 64 KiB");
    // An editor's byte-order mark is not part of the first key.
    std::string_view rest = contents;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

    Settings next = *this;  // nothing changes unless the whole file is good
    // Line on which each key was first set. The views point at the names in kKeys, which outlive
    // the map.
    std::map<std::string_view, int> seen;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; !rest.empty(); ++number) {
        // A last line without a newline ends at the size, and the second min keeps remove_prefix
        // within the text. "a\nb" drops two bytes, then one.
        std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view text = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Measured before the comment is cut, so a long comment counts as well. The message names
        // the key only if it is a known one and quotes nothing else.
        if (text.size() > kMaxLineBytes) {
            const Key* key = findKey(trim(text.substr(0, text.find('='))));
            return fail(path + ":" + std::to_string(number) + ": " +
                        (key ? std::string(key->name) + ": " : std::string()) +
                        "line longer than 1024 bytes");
        }
        // Cuts at the first '#' wherever it stands, so no value can contain one.
        if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
            text = text.substr(0, hash);
        }
        text = trim(text);
        if (text.empty()) continue;
        auto where = path + ":" + std::to_string(number) + ": ";
        std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) {
            return fail(where + shownName(text.substr(0, text.find_first_of(" \t"))) +
                        ": missing '='");
        }
        // Only the first '=' separates; later ones belong to the value.
        std::string_view name = trim(text.substr(0, eq));
        std::string_view value = trim(text.substr(eq + 1));
        const Key* key = findKey(name);
        if (!key) return fail(where + shownName(name) + ": unknown key");
        // emplace keeps the earlier entry, so it->second is the first line. Repeating a key is an
        // error even with the same value.
        if (auto [it, fresh] = seen.emplace(key->name, number); !fresh) {
            return fail(where + std::string(name) + ": set twice (first on line " +
                        std::to_string(it->second) + ")");
        }
        // No check sees an empty value; to have no server, leave its key out.
        if (value.empty()) return fail(where + std::string(name) + ": empty value");
        if (std::string why = key->check(value, next, key->field); !why.empty()) {
            return fail(where + std::string(name) + ": " + why + ", got \"" +
                        maskedSecret(std::string(value)) + "\"");
        }
    }
    *this = std::move(next);
    return true;
}

// Built with the defaults on the first call; every caller gets the same object and may change it.
Settings& Settings::current() {
    static Settings settings;
    return settings;
}

std::string maskedSecret(const std::string& secret) {
    // Count characters, not bytes, so a cut never splits a UTF-8 sequence.
    std::size_t chars = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls where the
    // fifth character begins: "341016" becomes "3410…", while four characters or fewer come back
    // unchanged.
    for (std::size_t i = 0; i < secret.size(); ++i) {
        if ((static_cast<unsigned char>(secret[i]) & 0xC0) == 0x80) continue;
        if (chars++ == 4) return secret.substr(0, i) + "…";
    }
    return secret;
}
