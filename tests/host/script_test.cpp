/*
 * Feeds script text to host::parseScript and checks the commands or the error message that come
 * back. Accepted scripts are read by index, in source order, with the commands of a repeat held in
 * its own body. Rejected ones are compared with the whole message, so its wording and line number
 * are fixed by these tests. Number ranges and nesting depth are tried on both sides of their
 * limits, so a changed limit needs changes in both the accepting and the rejecting tests.
 */
#include "host/script.h"

#include <gtest/gtest.h>

namespace {

TEST(Script, ParsesEveryCommand) {
    const char* source =
        "# comment\n"
        "\n"
        "tap 10.5 20\n"
        "tap-tag 58   # trailing comment\n"
        "tap-picture bg4-1.png\n"
        "wait 0.25\n"
        "repeat 3 tap 1 2; wait 1\n"
        "background\n"
        "foreground\n"
        "shot out/a.png\n"
        "expect-scene EscapeTitleScene\n"
        "expect-view bg4-1.png\n"
        "expect-store selectItem NULL\n"
        "expect-store member -\n"
        "expect-log データ取得失敗 0\n"
        "dump\n";
    std::vector<host::Command> cs;
    std::string error;
    ASSERT_TRUE(host::parseScript(source, &cs, &error)) << error;
    // Sixteen source lines give fourteen commands: the comment and the blank line give none, and
    // the two commands inside repeat count as part of it.
    ASSERT_EQ(cs.size(), 14u);
    EXPECT_EQ(cs[0].kind, host::Command::Tap);
    EXPECT_FLOAT_EQ(cs[0].x, 10.5f);
    EXPECT_EQ(cs[0].line, 3);
    EXPECT_EQ(cs[1].tag, 58);
    EXPECT_EQ(cs[2].arg, "bg4-1.png");
    EXPECT_DOUBLE_EQ(cs[3].seconds, 0.25);
    // The semicolon splits the body into "tap 1 2" and "wait 1"; the count 3 stays on the repeat
    // itself.
    ASSERT_EQ(cs[4].body.size(), 2u);
    EXPECT_EQ(cs[4].count, 3);
    EXPECT_EQ(cs[4].body[1].kind, host::Command::Wait);
    EXPECT_EQ(cs[8].arg, "EscapeTitleScene");
    EXPECT_EQ(cs[10].arg, "selectItem");
    EXPECT_EQ(cs[10].value, "NULL");
    EXPECT_EQ(cs[11].value, "-");
    // The rest of the line is one argument, inner space included, unlike expect-store, which
    // splits off a key.
    EXPECT_EQ(cs[12].arg, "データ取得失敗 0");
    EXPECT_EQ(cs[13].kind, host::Command::Dump);
}

// 4294967301 is 2^32 + 5 and would turn into tag 5 if it were cut to 32 bits unchecked. The
// twenty-digit number does not fit 64 bits either and gets the "whole number" message instead. A
// bad command inside a repeat is reported with its own message, not the repeat's.
TEST(Script, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"tap 1\n", "line 1: tap takes 2 arguments"},
        {"wait\n", "line 1: wait takes 1 argument"},
        {"\nwait -1\n", "line 2: wait takes a number of seconds"},
        {"tap-tag x\n", "line 1: tap-tag takes a whole number"},
        {"repeat 2\n", "line 1: repeat needs commands"},
        {"repeat 2 tap 1 2;; wait 1\n", "line 1: empty command in repeat"},
        {"expect-store key\n", "line 1: expect-store takes a key and a value"},
        {"jump 1 2\n", "line 1: unknown command jump"},
        {"dump now\n", "line 1: dump takes 0 arguments"},
        // Numbers out of range.
        {"tap-tag 4294967301\n", "line 1: tap-tag takes a 32-bit tag"},
        {"tap-tag -2147483649\n", "line 1: tap-tag takes a 32-bit tag"},
        {"tap-tag 99999999999999999999\n", "line 1: tap-tag takes a whole number"},
        {"wait 1e300\n", "line 1: wait lasts at most 3600 seconds"},
        {"wait 1e17\n", "line 1: wait lasts at most 3600 seconds"},
        {"wait 3600.01\n", "line 1: wait lasts at most 3600 seconds"},
        {"wait inf\n", "line 1: wait takes a number of seconds"},
        {"wait nan\n", "line 1: wait takes a number of seconds"},
        {"tap 1e300 0\n", "line 1: tap coordinates must lie within ±100000"},
        {"tap 0 -100000.5\n", "line 1: tap coordinates must lie within ±100000"},
        {"repeat 1000001 wait 1\n", "line 1: repeat runs at most 1000000 times"},
        {"repeat 99999999999999999999 wait 1\n", "line 1: repeat takes a count and commands"},
        {"repeat 2 wait 1e17\n", "line 1: wait lasts at most 3600 seconds"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the one before cannot make this one pass.
        std::vector<host::Command> cs;
        std::string error;
        EXPECT_FALSE(host::parseScript(c.source, &cs, &error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(Script, TakesTheLargestValuesInRange) {
    std::vector<host::Command> cs;
    std::string error;
    ASSERT_TRUE(
        host::parseScript("tap-tag 2147483647\ntap-tag -2147483648\nwait 3600\n"
                          "tap -100000 100000\nrepeat 1000000 wait 0\n",
                          &cs, &error))
        << error;
    ASSERT_EQ(cs.size(), 5u);
    EXPECT_EQ(cs[0].tag, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(cs[1].tag, -2147483647 - 1);
    EXPECT_DOUBLE_EQ(cs[2].seconds, 3600);
    EXPECT_FLOAT_EQ(cs[3].x, -100000);
    EXPECT_EQ(cs[4].count, 1000000);
}

// "repeat 1 " n times, then a command.
std::string nested(int n) {
    std::string line;
    for (int i = 0; i < n; ++i) line += "repeat 1 ";
    return line + "wait 1\n";
}

TEST(Script, RepeatsNestEightDeepAtMost) {
    std::vector<host::Command> cs;
    std::string error;
    ASSERT_TRUE(host::parseScript(nested(8), &cs, &error)) << error;
    // Points into cs, so it holds only while cs is left alone; the clear further down ends its
    // use.
    const host::Command* c = &cs.at(0);
    for (int depth = 0; depth < 8; ++depth) {
        ASSERT_EQ(c->kind, host::Command::Repeat);
        // Checked before body[0] is taken, which would be undefined on an empty body.
        ASSERT_EQ(c->body.size(), 1u);
        c = &c->body[0];
    }
    EXPECT_EQ(c->kind, host::Command::Wait);
    // Far deeper lines fail just the same, without the parser going down with them.
    for (int depth : {9, 10000, 30000}) {
        cs.clear();
        EXPECT_FALSE(host::parseScript("wait 1\n" + nested(depth), &cs, &error)) << depth;
        EXPECT_EQ(error, "line 2: repeat nests at most 8 deep") << depth;
    }
}

}  // namespace
