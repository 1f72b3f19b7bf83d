/*
 * Table-driven tests of TDelphiLexer::Tokenize and TDelphiLexer::IsKeyword. Render turns a token
 * array into one compact string, so each row can state kinds and texts together. The kind,
 * position and error tables also check that TokensToText joins the tokens back into the source.
 * The remaining tests cover surrogate halves, the assembler text inside asm blocks,
 * TLexResult::HasErrors, and the reserved words with their ASCII and non-ASCII near misses.
 */
#include "engine/Lexer.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;

namespace {

// Tokens as "K[text]" separated by blanks; CR and LF shown as \r and \n.
std::string Render(const std::vector<TToken>& tokens)
{
    static const char* const kinds = "?IKNSYCDWLE";
    std::string r;
    for (const auto& t : tokens) {
        if (!r.empty()) r += ' ';
        r += kinds[t.Kind];
        r += '[';
        for (char16_t c : t.Text) {
            // CR and LF are escaped so that every expected rendering fits on one source line and a
            // CRLF pair stays visibly two units inside one token.
            if (c == u'\r') r += "\\r";
            else if (c == u'\n') r += "\\n";
            else r += ToUtf8(std::u16string_view(&c, 1));
        }
        r += ']';
    }
    return r;
}

} // namespace

// A row's expected string lists every token including the final E[], so a missing end marker or an
// extra split fails the comparison.
TEST(Lexer, TokenKindsAndTexts)
{
    // Rows that report an error say how many; every other row must lex clean.
    struct Case { std::u16string source; const char* expected; size_t errors = 0; } cases[] = {
        {u"", "E[]"},
        {u"a := 1;", "I[a] W[ ] Y[:=] W[ ] N[1] Y[;] E[]"},
        {u"{$IFDEF X}", "D[{$IFDEF X}] E[]"},
        {u"{ $IFDEF X}", "C[{ $IFDEF X}] E[]"},
        {u"(*$R+*)(* c *)", "D[(*$R+*)] C[(* c *)] E[]"},
        {u"{ (* }*)", "C[{ (* }] Y[*] Y[)] E[]"},
        {u"(* { *)}", "C[(* { *)] Y[}] E[]"},
        {u"(*)*)", "C[(*)*)] E[]"},
        {u"// x\r\ny", "C[// x] L[\\r\\n] I[y] E[]"},
        {u"a/b", "I[a] Y[/] I[b] E[]"},
        {u"'it''s'", "S['it''s'] E[]"},
        {u"''''", "S[''''] E[]"},
        // An even run of quotes at a line end opens no multi-line string.
        {u"''''\nx", "S[''''] L[\\n] I[x] E[]"},
        {u"''''''\r\nx", "S[''''''] L[\\r\\n] I[x] E[]"},
        {u"'''abc'''", "S['''abc'''] E[]"},
        {u"'''\nab'\n'''x", "S['''\\nab'\\n'''] I[x] E[]"},
        {u"''' \t\r\n''''' ;", "S[''' \t\\r\\n'''''] W[ ] Y[;] E[]"},
        {u"'a'#13#10'b'", "S['a'] S[#13] S[#10] S['b'] E[]"},
        {u"#$1F#$", "S[#$1F] S[#$] E[]", 1},
        {u"$", "N[$] E[]", 1},
        {u"$FFx", "N[$FF] I[x] E[]"},
        {u"&begin Begin BEGIN", "I[&begin] W[ ] K[Begin] W[ ] K[BEGIN] E[]"},
        {u"\u00dcbung", "I[\u00dcbung] E[]"},
        {u"& &17 a\u00e41_", "I[&] W[ ] I[&17] W[ ] I[a\u00e41_] E[]"},
        {u"private on System.SysUtils", "I[private] W[ ] I[on] W[ ] I[System] Y[.] I[SysUtils] E[]"},
        {u"1..5", "N[1] Y[..] N[5] E[]"},
        {u"1.5e-3 1e 1. 2E+", "N[1.5e-3] W[ ] N[1e] W[ ] N[1.] W[ ] N[2E+] E[]"},
        {u"1_000 %101", "N[1] I[_000] W[ ] Y[%] N[101] E[]"},
        {u"(. .)", "Y[(.] W[ ] Y[.)] E[]"},
        {u":=<=>=<>..", "Y[:=] Y[<=] Y[>=] Y[<>] Y[..] E[]"},
        {u"<>=", "Y[<>] Y[=] E[]"},
        {u"a^@[]", "I[a] Y[^] Y[@] Y[[] Y[]] E[]"},
        {u"}\"!?\\", "Y[}] Y[\"] Y[!] Y[?] Y[\\] E[]"},
        {u"\f\v\u00a0", "Y[\f] Y[\v] Y[\u00a0] E[]"},
        {u" \t \n\r\r\n\n\r", "W[ \t ] L[\\n] L[\\r] L[\\r\\n] L[\\n] L[\\r] E[]"},
    };
    // Each row is checked three ways: the rendering, the exact error count (zero unless the row
    // says otherwise), and the round trip of the texts back to the source.
    for (const auto& c : cases) {
        TLexResult r = TDelphiLexer::Tokenize(c.source);
        EXPECT_EQ(Render(r.Tokens), c.expected) << ToUtf8(c.source);
        EXPECT_EQ(r.Errors.size(), c.errors) << ToUtf8(c.source);
        EXPECT_EQ(TokensToText(r.Tokens), c.source);
    }
}

// The character is stored as two UTF-16 code units, and the lexer classifies unit by unit. Neither
// half counts as a letter, so both become one-unit symbols that split the identifier, and this
// raises no error.
TEST(Lexer, SurrogatePairHalvesAreSymbols)
{
    // U+1D400 (a letter outside the BMP): per code unit, neither half is a letter.
    TLexResult r = TDelphiLexer::Tokenize(u"a\U0001D400b");
    // Five tokens: a, the high half, the low half, b and the end marker.
    ASSERT_EQ(r.Tokens.size(), 5u);
    EXPECT_EQ(r.Tokens[1].Kind, tkSymbol);
    EXPECT_EQ(r.Tokens[1].Len, 1);
    EXPECT_EQ(r.Tokens[2].Kind, tkSymbol);
    EXPECT_FALSE(r.HasErrors());
}

// Line and Col are 1-based, and Offset is the 1-based index of the first code unit in the source.
// For example, in "a := 1;" the end marker (index 6) sits at offset 8, one past the seven units.
// In "x\r\ny" the CRLF token is at column 2 with length 2, so y lands on 2:1 at offset 4.
TEST(Lexer, Positions)
{
    // Source, index of a token, its expected line, column, offset and length.
    struct Case { std::u16string source; size_t index; int line, col, offset, len; } cases[] = {
        {u"", 0, 1, 1, 1, 0},
        {u"a := 1;", 6, 1, 8, 8, 0},
        {u"x\r\ny", 2, 2, 1, 4, 1},
        {u"x\ry", 2, 2, 1, 3, 1},
        {u"x\ny", 2, 2, 1, 3, 1},
        {u"x\r\ny", 1, 1, 2, 2, 2},
        {u"\n\r", 1, 2, 1, 2, 1},
        {u"\n\r", 2, 3, 1, 3, 0},
        {u"\t\tx", 1, 1, 3, 3, 1},
        {u"{a\r\nb}x", 1, 2, 3, 7, 1},
        {u"{a\rb}x", 1, 2, 3, 6, 1},
        {u"(*\n\n*) x", 2, 3, 4, 8, 1},
        {u"'''\r\n'''\r\nx", 2, 3, 1, 11, 1},
        {u"x\r", 2, 2, 1, 3, 0},
        {u"x\r\n", 2, 2, 1, 4, 0},
        {u"'ab\nc", 1, 1, 4, 4, 1},
        {u"\u00fc\u00fc := 1", 2, 1, 4, 4, 2},
    };
    // ASSERT_LT stops the row before indexing past the array when the lexer produced fewer tokens
    // than the table expects.
    for (const auto& c : cases) {
        TLexResult r = TDelphiLexer::Tokenize(c.source);
        ASSERT_LT(c.index, r.Tokens.size()) << ToUtf8(c.source);
        const TToken& t = r.Tokens[c.index];
        EXPECT_EQ(t.Line, c.line) << ToUtf8(c.source);
        EXPECT_EQ(t.Col, c.col) << ToUtf8(c.source);
        EXPECT_EQ(t.Offset, c.offset) << ToUtf8(c.source);
        EXPECT_EQ(t.Len, c.len) << ToUtf8(c.source);
        // Len must equal the text's length for every checked token, including the empty end
        // marker.
        EXPECT_EQ(size_t(t.Len), t.Text.size());
    }
}

TEST(Lexer, Errors)
{
    // Messages are kept as char16_t strings so they compare directly with TLexError::Message.
    struct Err { const char16_t* message; int line, col, offset; };
    struct Case { std::u16string source; std::vector<Err> errors; const char* tokens; } cases[] = {
        {u"x\n  { abc", {{u"Unterminated { } comment", 2, 3, 5}}, "I[x] L[\\n] W[  ] C[{ abc] E[]"},
        {u"{$I x", {{u"Unterminated { } comment", 1, 1, 1}}, "D[{$I x] E[]"},
        {u"a (* x *", {{u"Unterminated (* *) comment", 1, 3, 3}}, "I[a] W[ ] C[(* x *] E[]"},
        {u"(*", {{u"Unterminated (* *) comment", 1, 1, 1}}, "C[(*] E[]"},
        {u"(*$", {{u"Unterminated (* *) comment", 1, 1, 1}}, "D[(*$] E[]"},
        {u"s := 'abc\r\nx", {{u"Unterminated string literal", 1, 6, 6}}, "I[s] W[ ] Y[:=] W[ ] S['abc] L[\\r\\n] I[x] E[]"},
        {u"'abc", {{u"Unterminated string literal", 1, 1, 1}}, "S['abc] E[]"},
        {u"'", {{u"Unterminated string literal", 1, 1, 1}}, "S['] E[]"},
        {u"'ab''", {{u"Unterminated string literal", 1, 1, 1}}, "S['ab''] E[]"},
        {u"x\r'''\nabc ''", {{u"Unterminated multiline string literal", 2, 1, 3}}, "I[x] L[\\r] S['''\\nabc ''] E[]"},
        {u"#$", {{u"Empty character literal code after '#'", 1, 1, 1}}, "S[#$] E[]"},
        {u"a#x", {{u"Empty character literal code after '#'", 1, 2, 2}}, "I[a] S[#] I[x] E[]"},
        {u"$", {{u"Empty hexadecimal literal after '$'", 1, 1, 1}}, "N[$] E[]"},
        {u"'a\n$g", {{u"Unterminated string literal", 1, 1, 1}, {u"Empty hexadecimal literal after '$'", 2, 1, 4}},
         "S['a] L[\\n] N[$] I[g] E[]"},
    };
    // Error rows must still round-trip and render fully: an error never drops or truncates source
    // text.
    for (const auto& c : cases) {
        TLexResult r = TDelphiLexer::Tokenize(c.source);
        EXPECT_TRUE(r.HasErrors());
        EXPECT_EQ(Render(r.Tokens), c.tokens) << ToUtf8(c.source);
        EXPECT_EQ(TokensToText(r.Tokens), c.source);
        // ASSERT here keeps the per-error loop from indexing r.Errors beyond its size.
        ASSERT_EQ(r.Errors.size(), c.errors.size()) << ToUtf8(c.source);
        for (size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_EQ(r.Errors[i].Message, c.errors[i].message) << ToUtf8(c.source);
            EXPECT_EQ(r.Errors[i].Line, c.errors[i].line) << ToUtf8(c.source);
            EXPECT_EQ(r.Errors[i].Col, c.errors[i].col) << ToUtf8(c.source);
            EXPECT_EQ(r.Errors[i].Offset, c.errors[i].offset) << ToUtf8(c.source);
        }
    }
}

// Rows with a null token string check only the round trip and the error count.
TEST(Lexer, AssemblerTextInsideAsmBlocks)
{
    // Inside an asm block a "#" or "$" without the digits of a character code
    // or number is assembler text; outside, and in "#$" without digits, the
    // errors stand. The block ends at an "end" after a blank or a line break,
    // as the token passes count it.
    struct Case { std::u16string source; const char* tokens; size_t errors; } cases[] = {
        {u"asm str r12,[r13, #-52] end",
         "K[asm] W[ ] I[str] W[ ] I[r12] Y[,] Y[[] I[r13] Y[,] W[ ] Y[#] Y[-] N[52] Y[]] W[ ] K[end] E[]", 0},
        {u"asm\n vstr d0,[r11, #-112]\nend", nullptr, 0},
        {u"asm movl $-1,%eax; pushl $_fini; move $v0,$a0 end", nullptr, 0},
        {u"asm mov r0, #12; ldr r1, =#$1F end", nullptr, 0},
        {u"ASM #x End", "K[ASM] W[ ] Y[#] I[x] W[ ] K[End] E[]", 0},
        {u"asm #$ end", nullptr, 1},
        {u"asm end #x", nullptr, 1},
        {u"asm x;end #x $g end", nullptr, 0},
        {u"a#x asm #x end $", nullptr, 2},
        {u"x := '#'; { asm } #a", nullptr, 1},
    };
    // The error count shows where "#" and "$" are accepted. For example, "a#x asm #x end $"
    // reports two errors: the "#x" before asm and the lone "$" after its end.
    for (const auto& c : cases) {
        TLexResult r = TDelphiLexer::Tokenize(c.source);
        if (c.tokens) {
            EXPECT_EQ(Render(r.Tokens), c.tokens) << ToUtf8(c.source);
        }
        EXPECT_EQ(TokensToText(r.Tokens), c.source);
        EXPECT_EQ(r.Errors.size(), c.errors) << ToUtf8(c.source);
    }
}

// A default TLexResult reports no errors, and one pushed error is enough to make HasErrors true.
// So HasErrors depends on the Errors array, not on the tokens.
TEST(Lexer, HasErrors)
{
    TLexResult r;
    EXPECT_FALSE(r.HasErrors());
    r.Errors.push_back(TLexError{u"x", 1, 1, 1});
    EXPECT_TRUE(r.HasErrors());
    EXPECT_FALSE(TDelphiLexer::Tokenize(u"begin end.").HasErrors());
}

// Every reserved word must match both in lower case and after ASCII upper-casing. The mixed case
// "BeGiN" checks case-insensitivity too.
TEST(Lexer, IsKeyword)
{
    const char* reserved[] = {
        "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "destructor",
        "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file", "finalization",
        "finally", "for", "function", "goto", "if", "implementation", "in", "inherited", "initialization",
        "interface", "is", "label", "library", "mod", "nil", "not", "object", "of", "or", "out", "packed",
        "procedure", "program", "property", "raise", "record", "repeat", "resourcestring", "set", "shl", "shr",
        "string", "then", "threadvar", "to", "try", "type", "unit", "until", "uses", "var", "while", "with", "xor",
    };
    for (const char* w : reserved) {
        std::u16string s = kavo::platform::U(w);
        EXPECT_TRUE(TDelphiLexer::IsKeyword(s)) << w;
        EXPECT_TRUE(TDelphiLexer::IsKeyword(kavo::platform::AsciiUpperCase(s))) << w;
    }
    // Near misses that must not match: directive words such as private and on, prefixes and
    // suffixes of keywords, an &-escaped word, embedded blanks and brackets, a dotless i, and a
    // trailing combining accent. An exact per-unit ASCII comparison rejects these where Unicode
    // case folding or normalisation might not.
    const char16_t* others[] = {
        u"", u"a", u"private", u"strict", u"override", u"on", u"at", u"read", u"helper", u"operator", u"begins",
        u"begi", u"&begin", u"beg in", u"b\u0131gin", u"\u0131f", u"BEGIN\u0301", u"implementations", u"ends",
        u"If1", u"{if", u"[nd",
    };
    for (const char16_t* w : others) EXPECT_FALSE(TDelphiLexer::IsKeyword(w)) << ToUtf8(w);
    EXPECT_TRUE(TDelphiLexer::IsKeyword(u"BeGiN"));
    // The explicit length keeps the NUL inside the string, so the first two units spell "if" but
    // the third must make the match fail.
    EXPECT_FALSE(TDelphiLexer::IsKeyword(std::u16string(u"if\0", 3)));
}
