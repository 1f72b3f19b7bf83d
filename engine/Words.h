#pragma once
// The one table of the Delphi words and symbols the passes test tokens by:
// a tag per word or symbol, and the questions the rules ask about a tag.

#include "engine/Tokens.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavo::formatter {

// Word and symbol classes of the tokens the rules look at.
enum class TTag : uint8_t {
    None,
    // reserved words
    End, Until, Except, Finally, Begin, Asm, Try, Case, Repeat, Then, Do, Else, If, While, With, For,
    Interface, Implementation, Type, Var, Const, Threadvar, Resourcestring, Label, Uses,
    Procedure, Function, Constructor, Destructor, Class, Initialization, Finalization, Property, Out,
    Record, Object, Dispinterface, Exports, Of, To, In, Program, Unit, Library, String, Nil,
    // operator words (Div to As stand between two operands)
    Div, Mod, And, Or, Xor, Shl, Shr, Is, As, Not,
    // a package file's first word and its lists (identifiers; the lists
    // tagged only in a package file)
    Package, Requires, Contains,
    // directive words (identifiers)
    Visibility, Forward, External, OtherRoutineDirective, Operator,
    // symbols
    OpenBracket, CloseBracket, OpenSquare, CloseSquare, Semicolon, Comma, Equals, Colon, Assign, Dot, OtherSymbol
};

// Open-addressing table over the lower-cased words: every identifier and
// keyword of the text is looked up once, so a miss must be cheap.
class TWordTable {
public:
    // Built at compile time, so no pass can find it unbuilt.
    constexpr TWordTable();

    TTag Find(std::u16string_view text) const
    {
        const size_t n = text.size();
        if (n < 2 || n > CMaxLen) return TTag::None;
        char16_t low[CMaxLen];
        for (size_t i = 0; i < n; ++i) {
            const char16_t ch = text[i];
            if (ch > 127) return TTag::None;
            low[i] = platform::AsciiLower(ch);
        }
        for (size_t i = Hash(low, n) & CMask; FSlots[i].Len != 0; i = (i + 1) & CMask)
            if (FSlots[i].Len == n && std::equal(low, low + n, FSlots[i].Word)) return FSlots[i].Tag;
        return TTag::None;
    }

private:
    static constexpr size_t CMaxLen = 14;
    static constexpr size_t CSlots = 256;
    static constexpr size_t CMask = CSlots - 1;
    struct TSlot {
        char16_t Word[CMaxLen] = {};
        uint8_t Len = 0;
        TTag Tag = TTag::None;
    };

    static constexpr uint32_t Hash(const char16_t* w, size_t n)
    {
        uint32_t h = 2166136261u;
        for (size_t i = 0; i < n; ++i) h = (h ^ w[i]) * 16777619u;
        return h ^ (h >> 15);
    }

    TSlot FSlots[CSlots];
};

// The table, built once.
extern const TWordTable CWordTable;

// The tag of an identifier's or keyword's text (ASCII case ignored), and of
// a symbol's.
inline TTag ClassifyWord(std::u16string_view text)
{
    return CWordTable.Find(text);
}

inline TTag ClassifySymbol(std::u16string_view text)
{
    if (text.size() == 1) {
        switch (text[0]) {
        case u'(': return TTag::OpenBracket;
        case u')': return TTag::CloseBracket;
        case u'[': return TTag::OpenSquare;
        case u']': return TTag::CloseSquare;
        case u';': return TTag::Semicolon;
        case u',': return TTag::Comma;
        case u'=': return TTag::Equals;
        case u':': return TTag::Colon;
        case u'.': return TTag::Dot;
        default: return TTag::OtherSymbol;
        }
    }
    if (text == u"(.") return TTag::OpenBracket;
    if (text == u".)") return TTag::CloseBracket;
    if (text == u":=") return TTag::Assign;
    return TTag::OtherSymbol;
}

// Code token: anything but comments, directives, whitespace, line breaks and the end marker.
inline bool IsCodeToken(TTokenKind k)
{
    return k != tkComment && k != tkDirective && k != tkWhitespace && k != tkLineBreak && k != tkEof;
}

inline bool IsCloserWord(TTag t) { return t == TTag::End || t == TTag::Until || t == TTag::Except || t == TTag::Finally; }
inline bool IsThenDoElse(TTag t) { return t == TTag::Then || t == TTag::Do || t == TTag::Else; }
inline bool IsConditionWord(TTag t) { return t == TTag::If || t == TTag::While || t == TTag::With || t == TTag::For; }
inline bool IsUnitSectionWord(TTag t) { return t == TTag::Interface || t == TTag::Implementation; }
inline bool IsNonUnitSectionWord(TTag t)
{
    return t == TTag::Type || t == TTag::Var || t == TTag::Const || t == TTag::Threadvar ||
           t == TTag::Resourcestring || t == TTag::Label || t == TTag::Uses || t == TTag::Exports ||
           t == TTag::Requires || t == TTag::Contains;
}
inline bool IsSectionWord(TTag t) { return IsUnitSectionWord(t) || IsNonUnitSectionWord(t); }
inline bool IsRoutineWord(TTag t)
{
    return t == TTag::Procedure || t == TTag::Function || t == TTag::Constructor || t == TTag::Destructor;
}
inline bool IsRoutineDirectiveTag(TTag t)
{
    return t == TTag::Forward || t == TTag::External || t == TTag::OtherRoutineDirective;
}
// A word that stands between two operands (in, is and as included).
inline bool IsBinaryOperatorWord(TTag t)
{
    return (t >= TTag::Div && t <= TTag::As) || t == TTag::In;
}
inline bool IsTypeBodyWord(TTag t)
{
    return t == TTag::Class || t == TTag::Record || t == TTag::Object || t == TTag::Interface ||
           t == TTag::Dispinterface;
}
inline bool IsWordKind(TTokenKind k) { return k == tkIdentifier || k == tkKeyword; }

inline bool IsOpenTag(TTag t) { return t == TTag::OpenBracket || t == TTag::OpenSquare; }
inline bool IsCloseTag(TTag t) { return t == TTag::CloseBracket || t == TTag::CloseSquare; }

// Follows the bracket depth over one symbol: never below 0.
inline void FollowBracket(TTag t, int32_t& depth)
{
    if (IsOpenTag(t))
        ++depth;
    else if (IsCloseTag(t) && depth > 0)
        --depth;
}


} // namespace kavo::formatter
