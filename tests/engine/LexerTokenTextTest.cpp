/*
 * Tests TTokenText, the text type of a token, together with MakeSpaceToken and TokensToText.
 * IsShared is true exactly when a text is longer than kInlineCapacity, so kShort, kEdge and kEdge
 * plus one unit sit on both sides of that limit. The tests check that it acts like std::u16string,
 * that copies and moves keep values apart, that tokens keep their texts after the source is gone,
 * and that copying one array on several threads at once still joins back to the source.
 */
#include "engine/Lexer.h"
#include "engine/Tokens.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace kavo::formatter;

namespace {

// Lengths around the inline capacity, so both storages are exercised.
const std::u16string kShort = u"begin";
// kEdge is the longest text that is not shared, and kEdge + u"y" is the shortest text that is.
const std::u16string kEdge = std::u16string(TTokenText::kInlineCapacity, u'x');
const std::u16string kLong = u"{ a comment that is longer than the inline storage }";

} // namespace

TEST(TokenText, BehavesAsItsString)
{
    for (const std::u16string& s : {std::u16string(), kShort, kEdge, kEdge + u"y", kLong}) {
        TTokenText t(s);
        EXPECT_EQ(t.size(), s.size());
        EXPECT_EQ(t.empty(), s.empty());
        EXPECT_EQ(t.view(), s);
        EXPECT_EQ(t.str(), s);
        EXPECT_EQ(std::u16string(t), s);
        EXPECT_TRUE(t == s);
        EXPECT_TRUE(s == t);
        EXPECT_TRUE(t == std::u16string_view(s));
        EXPECT_TRUE(t == TTokenText(s));
        EXPECT_FALSE(t != s);
        EXPECT_TRUE(t != s + u"!");
        // This pins the storage choice to the length alone, not to where the text came from.
        EXPECT_EQ(t.IsShared(), s.size() > TTokenText::kInlineCapacity);
        EXPECT_EQ(std::u16string(t.begin(), t.end()), s);
        EXPECT_EQ(t + u"!", s + u"!");
        EXPECT_EQ(u"!" + t, u"!" + s);
        EXPECT_EQ(t + t, s + s);
        EXPECT_EQ(std::u16string(u"<") + t, u"<" + s);
        std::u16string acc = u"a";
        acc += t;
        EXPECT_EQ(acc, u"a" + s);
    }
    TTokenText t = u"end";
    EXPECT_TRUE(t == u"end");
    EXPECT_TRUE(u"end" == t);
    EXPECT_FALSE(t == u"End");
    EXPECT_TRUE(kavo::platform::SameText(t, u"END"));
    EXPECT_EQ(t[0], u'e');
    EXPECT_EQ(t.back(), u'd');
    EXPECT_LT(TTokenText(u"a"), TTokenText(u"b"));
    EXPECT_LT(t, std::u16string(u"f"));
    TTokenText d = u"{$IFDEF X}";
    EXPECT_TRUE(d.starts_with(u"{$"));
    EXPECT_TRUE(d.ends_with(u'}'));
    EXPECT_EQ(d.find(u'$'), 1u);
    EXPECT_EQ(d.find(u"X"), 8u);
    EXPECT_EQ(d.substr(2, 5), u"IFDEF");
    // The map orders u"b" before the comment text because 'b' sorts below '{' as a code unit, so
    // the first entry must hold 2.
    std::map<TTokenText, int> m{{u"b", 2}, {kLong, 1}};
    EXPECT_EQ(m.begin()->second, 2);
}

TEST(TokenText, AssignmentReplacesText)
{
    for (const std::u16string& from : {kShort, kLong})
        for (const std::u16string& to : {std::u16string(), kShort, kEdge, kLong + kLong}) {
            TTokenText t(from);
            TTokenText copy = t;
            t = to;
            EXPECT_EQ(t, to);
            // Copying and then assigning to the original must not change the copy, whichever
            // storage either side uses.
            EXPECT_EQ(copy, from); // copies do not share changes
            t = std::u16string_view(to);
            EXPECT_EQ(t, to);
            TTokenText moved(std::move(copy));
            EXPECT_EQ(moved, from);
            copy = moved;
            EXPECT_EQ(copy, from);
            t = std::move(moved);
            EXPECT_EQ(t, from);
            // A moved-from text is left empty, for both the inline and the shared storage.
            EXPECT_TRUE(moved.empty());
        }
}

// Assigning a view into the text's own storage, or the text itself, must read the old content
// before it is replaced.
TEST(TokenText, AssignFromItsOwnView)
{
    for (const std::u16string& s : {kShort, kLong}) {
        TTokenText t(s);
        t = t.view().substr(1);
        EXPECT_EQ(t, s.substr(1));
        TTokenText& self = t;
        t = self;
        EXPECT_EQ(t, s.substr(1));
    }
}

TEST(TokenText, TokensOutliveTheirSource)
{
    std::vector<TToken> tokens;
    {
        std::u16string source = u"x := 1; " + kLong + u"\r\n  identifier_longer_than_inline";
        tokens = TDelphiLexer::Tokenize(source).Tokens;
        // The source is overwritten before the tokens are used, so their texts must not refer to
        // its buffer.
        source.assign(source.size(), u'#');
    }
    std::vector<TToken> copy = tokens;
    tokens.clear();
    EXPECT_EQ(TokensToText(copy), u"x := 1; " + kLong + u"\r\n  identifier_longer_than_inline");
    // Index 7 is the comment built from kLong; it is longer than the inline capacity and so is
    // held in shared storage.
    EXPECT_TRUE(copy[7].Text.IsShared());
}

TEST(TokenText, SharedBetweenThreads)
{
    std::u16string source;
    for (int i = 0; i < 200; ++i) source += u"identifier_number_" + kavo::platform::IntToStr(i) + u" " + kLong + u"\n";
    const std::vector<TToken> tokens = TDelphiLexer::Tokenize(source).Tokens;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&tokens, &source] {
            for (int k = 0; k < 50; ++k) {
                // Each thread copies the same const array fifty times while the other threads do
                // the same.
                std::vector<TToken> copy = tokens;
                EXPECT_EQ(TokensToText(copy), source);
            }
        });
    for (auto& th : threads) th.join();
}

TEST(Tokens, MakeSpaceTokenAndTokensToText)
{
    TToken s = MakeSpaceToken();
    EXPECT_EQ(s.Kind, tkWhitespace);
    EXPECT_EQ(s.Text, u" ");
    // Zero Line, Col and Offset mark a token that is not from the lexer.
    EXPECT_EQ(s.Line, 0);
    EXPECT_EQ(s.Col, 0);
    EXPECT_EQ(s.Offset, 0);
    EXPECT_EQ(s.Len, 1);

    // A pass's replacement text is joined; Len keeps the lexer's length.
    std::vector<TToken> tokens = TDelphiLexer::Tokenize(u"a:=b").Tokens;
    tokens[0].Text = u"Alpha";
    tokens.insert(tokens.begin() + 1, MakeSpaceToken());
    EXPECT_EQ(TokensToText(tokens), u"Alpha :=b");
    // TokensToText joins the replaced Text, while Len keeps the lexed length of "a", which is 1.
    EXPECT_EQ(tokens[0].Len, 1);
    EXPECT_EQ(TokensToText({}), u"");
}
