#include "engine/Words.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;

namespace {

TEST(Words, TagsIgnoreAsciiCaseOnly)
{
    const struct {
        std::u16string Text;
        TTag Tag;
    } cases[] = {
        {u"begin", TTag::Begin},      {u"BeGiN", TTag::Begin},         {u"STRING", TTag::String},
        {u"nil", TTag::Nil},          {u"Packed", TTag::Packed},       {u"strict", TTag::Visibility},
        {u"Int64", TTag::BuiltinType}, {u"ucs2char", TTag::BuiltinType}, {u"REAL48", TTag::BuiltinType},
        {u"IFNDEF", TTag::IfNDef},    {u"EndRegion", TTag::EndRegion}, {u"include", TTag::Include},
        // same length, first and last letter as a word of the table
        {u"bogin", TTag::None},       {u"eld", TTag::None},            {u"Ink8", TTag::None},
        {u"ifndaf", TTag::None},      {u"endrogion", TTag::None},
        // characters that fold onto a letter or digit by one bit only
        {u"Int\x18", TTag::None},     {u"UCS\x12" u"Char", TTag::None}, {u"b\u0131gin", TTag::None},
        {u"&begin", TTag::None},      {u"", TTag::None},               {u"a", TTag::None},
        {u"implementations", TTag::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyWord(c.Text), c.Tag) << ToUtf8(c.Text);
}

// The lexer's one look-up: a keyword's tag, nothing for the words that stay
// identifiers.
TEST(Words, ReservedTagOnlyForReservedWords)
{
    const struct {
        std::u16string Text;
        TTag Tag;
    } cases[] = {
        {u"BeGiN", TTag::Begin}, {u"ASM", TTag::Asm},     {u"end", TTag::End},        {u"shr", TTag::Shr},
        {u"strict", TTag::None}, {u"Int64", TTag::None},  {u"requires", TTag::None},  {u"external", TTag::None},
        {u"&end", TTag::None},   {u"", TTag::None},
    };
    for (const auto& c : cases) EXPECT_EQ(CWordTable.ReservedTag(c.Text), c.Tag) << ToUtf8(c.Text);
}

// write is both a property specifier and a routine with format colons;
// none of the three is reserved, so the lexer keeps them identifiers.
TEST(Words, FormatRoutinesAndPropertySpecifiers)
{
    const struct {
        std::u16string Text;
        bool Format;
        bool Specifier;
    } cases[] = {
        {u"Write", true, true},    {u"WRITELN", true, false}, {u"str", true, false},   {u"Read", false, true},
        {u"readln", false, false}, {u"writes", false, false}, {u"wroteln", false, false}, {u"sbr", false, false},
        {u"st", false, false},     {u"Strings", false, false}, {u"writeIn", false, false},
    };
    for (const auto& c : cases) {
        const TTag t = ClassifyWord(c.Text);
        EXPECT_EQ(IsFormatRoutineTag(t), c.Format) << ToUtf8(c.Text);
        EXPECT_EQ(IsPropertySpecifierTag(t), c.Specifier) << ToUtf8(c.Text);
        EXPECT_FALSE(CWordTable.IsReserved(c.Text)) << ToUtf8(c.Text);
    }
}

TEST(Words, SymbolsAreTaggedByTheirWholeText)
{
    const struct {
        std::u16string Text;
        TTag Tag;
    } cases[] = {
        {u"(", TTag::OpenParen},   {u"(.", TTag::OpenDot},      {u")", TTag::CloseParen},  {u".)", TTag::CloseDot},
        {u"[", TTag::OpenSquare},  {u"]", TTag::CloseSquare},   {u".", TTag::Dot},         {u"..", TTag::Range},
        {u":", TTag::Colon},       {u":=", TTag::Assign},       {u"=", TTag::Equals},      {u"<>", TTag::NotEqual},
        {u"<", TTag::Less},        {u"<=", TTag::LessEq},       {u">", TTag::Greater},     {u">=", TTag::GreaterEq},
        {u"+", TTag::Plus},        {u"-", TTag::Minus},         {u"*", TTag::Star},        {u"/", TTag::Slash},
        {u"^", TTag::Caret},       {u"@", TTag::At},            {u";", TTag::Semicolon},   {u",", TTag::Comma},
        // the pairs the other way round, a third character, and what no
        // operator is
        {u"=:", TTag::OtherSymbol}, {u"=<", TTag::OtherSymbol}, {u"=>", TTag::OtherSymbol}, {u"><", TTag::OtherSymbol},
        {u".(", TTag::OtherSymbol}, {u").", TTag::OtherSymbol}, {u"(*", TTag::OtherSymbol}, {u"...", TTag::OtherSymbol},
        {u":==", TTag::OtherSymbol}, {u"#", TTag::OtherSymbol}, {u"&", TTag::OtherSymbol}, {u"", TTag::OtherSymbol},
        // a character one bit away from a symbol's
        {u"\x08", TTag::OtherSymbol}, {u"\x08.", TTag::OtherSymbol}, {u"\u0128", TTag::OtherSymbol},
        {u"\x1a=", TTag::OtherSymbol}, {u"<\x1d", TTag::OtherSymbol}, {u"\u012e.", TTag::OtherSymbol},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifySymbol(c.Text), c.Tag) << ToUtf8(c.Text);
}

// The digraphs of the square brackets open and close like them; the text of
// a token that is no symbol says nothing.
TEST(Words, BracketsAndTokensOfOtherKinds)
{
    for (TTag t : {TTag::OpenParen, TTag::OpenSquare, TTag::OpenDot}) EXPECT_TRUE(IsOpenTag(t));
    for (TTag t : {TTag::CloseParen, TTag::CloseSquare, TTag::CloseDot}) EXPECT_TRUE(IsCloseTag(t));
    EXPECT_FALSE(IsOpenTag(TTag::Less));
    EXPECT_FALSE(IsCloseTag(TTag::Greater));
    int32_t depth = 0;
    for (TTag t : {TTag::OpenDot, TTag::OpenParen, TTag::CloseDot, TTag::CloseSquare, TTag::CloseParen}) FollowBracket(t, depth);
    EXPECT_EQ(depth, 0);

    TToken sym{tkSymbol, u".", 1, 1, 1, 1};
    EXPECT_EQ(SymbolTag(sym), TTag::Dot);
    EXPECT_TRUE(IsSymbol(sym, TTag::Dot));
    for (TTokenKind k : {tkString, tkComment, tkIdentifier, tkDirective}) {
        const TToken other{k, u".", 1, 1, 1, 1};
        EXPECT_EQ(SymbolTag(other), TTag::None) << int(k);
    }
}

TEST(Words, BuiltinTypesGiveTheirCanonicalSpelling)
{
    EXPECT_EQ(BuiltinTypeSpelling(u"smallint"), u"SmallInt");
    EXPECT_EQ(BuiltinTypeSpelling(u"RAWBYTESTRING"), u"RawByteString");
    EXPECT_EQ(BuiltinTypeSpelling(u"uint8"), u"UInt8");
    // A reserved word or another word of the table is no built-in type.
    EXPECT_TRUE(BuiltinTypeSpelling(u"string").empty());
    EXPECT_TRUE(BuiltinTypeSpelling(u"begin").empty());
    EXPECT_TRUE(BuiltinTypeSpelling(u"MyInteger").empty());
}

} // namespace
