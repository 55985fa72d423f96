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
    ASSERT_EQ(cs.size(), 14u);
    EXPECT_EQ(cs[0].kind, host::Command::Tap);
    EXPECT_FLOAT_EQ(cs[0].x, 10.5f);
    EXPECT_EQ(cs[0].line, 3);
    EXPECT_EQ(cs[1].tag, 58);
    EXPECT_EQ(cs[2].arg, "bg4-1.png");
    EXPECT_DOUBLE_EQ(cs[3].seconds, 0.25);
    ASSERT_EQ(cs[4].body.size(), 2u);
    EXPECT_EQ(cs[4].count, 3);
    EXPECT_EQ(cs[4].body[1].kind, host::Command::Wait);
    EXPECT_EQ(cs[8].arg, "EscapeTitleScene");
    EXPECT_EQ(cs[10].arg, "selectItem");
    EXPECT_EQ(cs[10].value, "NULL");
    EXPECT_EQ(cs[11].value, "-");
    EXPECT_EQ(cs[12].arg, "データ取得失敗 0");
    EXPECT_EQ(cs[13].kind, host::Command::Dump);
}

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
    };
    for (const auto& c : cases) {
        std::vector<host::Command> cs;
        std::string error;
        EXPECT_FALSE(host::parseScript(c.source, &cs, &error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

}  // namespace
