#pragma once
// The one table of the Delphi words and symbols the passes test tokens by:
// a tag per word or symbol, and the questions the rules ask about a tag.

#include "engine/Tokens.h"
#include "platform/Text.h"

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
    Array, Downto, File, Goto, Inherited, Packed, Raise, Set,
    // operator words (Div to As stand between two operands)
    Div, Mod, And, Or, Xor, Shl, Shr, Is, As, Not,
    // a package file's first word and its lists (identifiers; the table
    // always tags requires and contains, the re-indenter takes them for
    // lists only in a package file)
    Package, Requires, Contains,
    // directive words (identifiers)
    Visibility, Forward, External, Abstract, OtherRoutineDirective, Operator, Sealed, Name, PropertySpecifier,
    // a variable's directives that make its spelling the linker's (with
    // external and public), and the Objective-Pascal class and protocol
    // words (identifiers)
    Linkage, ObjcType,
    // the routines whose arguments take format colons (identifiers); write
    // is a property specifier too
    Write, FormatRoutine,
    // compiler directive names (identifiers in code); $IF and $ELSE take the
    // reserved words' tags
    IfDef, IfNDef, IfOpt, ElseIf, EndIf, IfEnd, Region, EndRegion, Include,
    // the names of the built-in types (identifiers)
    BuiltinType,
    // symbols; OpenDot and CloseDot are "(." and ".)", which stand for the
    // square brackets
    OpenParen, CloseParen, OpenSquare, CloseSquare, OpenDot, CloseDot, Semicolon, Comma, Colon, Assign, Dot,
    Range, Equals, NotEqual, Less, Greater, LessEq, GreaterEq, Plus, Minus, Star, Slash, Caret, At, OtherSymbol
};

// The words indexed by length, first and last letter: every identifier and
// keyword of the text is looked up, so most must be turned away by one
// look-up, and a candidate is compared once.
class TWordTable {
public:
    // Built at compile time, so no pass can find it unbuilt.
    constexpr TWordTable();

    TTag Find(std::u16string_view text) const
    {
        const TEntry* e = Lookup(text);
        return e ? e->Tag : TTag::None;
    }

    // The tag of one of the reserved words, which the lexer makes keywords;
    // None for any other text.
    TTag ReservedTag(std::u16string_view text) const
    {
        const TEntry* e = Lookup(text);
        return e && e->Reserved ? e->Tag : TTag::None;
    }

    bool IsReserved(std::u16string_view text) const { return ReservedTag(text) != TTag::None; }

    // The canonical spelling of a built-in type's name, or an empty view.
    std::u16string_view BuiltinTypeSpelling(std::u16string_view text) const;

private:
    static constexpr size_t CMaxLen = 14;
    static constexpr size_t CMaxWords = 255;
    struct TEntry {
        char16_t Word[CMaxLen] = {}; // lower case
        TTag Tag = TTag::None;
        bool Reserved = false;
        uint8_t Spelling = 0; // of a built-in type: its index among the canonical spellings
        uint8_t Next = 0; // 1-based index of the previous word of the same shape, 0 at the end
    };

    const TEntry* Lookup(std::u16string_view s) const
    {
        const size_t n = s.size();
        if (n < 2 || n > CMaxLen) return nullptr;
        // c | 0x20 lands in a-z only for the ASCII letters, in either case.
        const char16_t first = s[0] | 0x20;
        const int last = LastClass(s[n - 1]);
        if (first < u'a' || first > u'z' || last < 0) return nullptr;
        for (uint8_t k = FCell[n][first - u'a'][last]; k != 0; k = FEntries[k - 1].Next) {
            const TEntry& e = FEntries[k - 1];
            size_t i = 1;
            while (i < n - 1 && platform::AsciiLower(s[i]) == e.Word[i]) ++i;
            if (i >= n - 1) return &e;
        }
        return nullptr;
    }

    // The last character's column in the index: a letter in either case or
    // a digit; -1 for any other.
    static constexpr int LastClass(char16_t c)
    {
        if (c >= u'0' && c <= u'9') return 26 + (c - u'0');
        c |= 0x20;
        return c >= u'a' && c <= u'z' ? c - u'a' : -1;
    }

    TEntry FEntries[CMaxWords];
    uint8_t FCell[CMaxLen + 1][26][36]{}; // 1-based index of the latest word of that shape
};

// The table, built once.
extern const TWordTable CWordTable;

// The tag of an identifier's or keyword's text (ASCII case ignored).
inline TTag ClassifyWord(std::u16string_view text)
{
    return CWordTable.Find(text);
}

// The canonical spelling of a built-in type's name, or an empty view.
inline std::u16string_view BuiltinTypeSpelling(std::u16string_view text)
{
    return CWordTable.BuiltinTypeSpelling(text);
}

// The tag of a symbol's text.
inline TTag ClassifySymbol(std::u16string_view text)
{
    if (text.size() == 1) {
        switch (text[0]) {
        case u'(': return TTag::OpenParen;
        case u')': return TTag::CloseParen;
        case u'[': return TTag::OpenSquare;
        case u']': return TTag::CloseSquare;
        case u';': return TTag::Semicolon;
        case u',': return TTag::Comma;
        case u':': return TTag::Colon;
        case u'.': return TTag::Dot;
        case u'=': return TTag::Equals;
        case u'<': return TTag::Less;
        case u'>': return TTag::Greater;
        case u'+': return TTag::Plus;
        case u'-': return TTag::Minus;
        case u'*': return TTag::Star;
        case u'/': return TTag::Slash;
        case u'^': return TTag::Caret;
        case u'@': return TTag::At;
        default: return TTag::OtherSymbol;
        }
    }
    if (text.size() == 2) {
        const char16_t d = text[1];
        switch (text[0]) {
        case u'(': return d == u'.' ? TTag::OpenDot : TTag::OtherSymbol;
        case u'.': return d == u')' ? TTag::CloseDot : d == u'.' ? TTag::Range : TTag::OtherSymbol;
        case u':': return d == u'=' ? TTag::Assign : TTag::OtherSymbol;
        case u'<': return d == u'>' ? TTag::NotEqual : d == u'=' ? TTag::LessEq : TTag::OtherSymbol;
        case u'>': return d == u'=' ? TTag::GreaterEq : TTag::OtherSymbol;
        default: return TTag::OtherSymbol;
        }
    }
    return TTag::OtherSymbol;
}

// The tag of a symbol token; None for a token of any other kind.
inline TTag SymbolTag(const TToken& ATok)
{
    return ATok.Kind == tkSymbol ? ClassifySymbol(ATok.Text.view()) : TTag::None;
}

inline bool IsSymbol(const TToken& ATok, TTag ATag) { return SymbolTag(ATok) == ATag; }

// The tag of a keyword token; None for a token of any other kind.
inline TTag KeywordTag(const TToken& ATok)
{
    return ATok.Kind == tkKeyword ? ClassifyWord(ATok.Text.view()) : TTag::None;
}

inline bool IsKeyword(const TToken& ATok, TTag ATag) { return KeywordTag(ATok) == ATag; }

// The tag of a keyword or symbol token; None for a token of any other kind.
inline TTag KeywordOrSymbolTag(const TToken& ATok)
{
    return ATok.Kind == tkSymbol ? ClassifySymbol(ATok.Text.view()) : KeywordTag(ATok);
}

// The name of a compiler directive: the ASCII letters right after the "$"
// at ADollar of its text; empty when none follow. Look it up with
// ClassifyWord.
inline std::u16string_view DirectiveNameAt(std::u16string_view AText, size_t ADollar)
{
    if (ADollar >= AText.size()) return {};
    size_t end = ADollar + 1;
    while (end < AText.size() && platform::AsciiLower(AText[end]) >= u'a' && platform::AsciiLower(AText[end]) <= u'z')
        ++end;
    return AText.substr(ADollar + 1, end - ADollar - 1);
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
    return t == TTag::Forward || t == TTag::External || t == TTag::Abstract || t == TTag::OtherRoutineDirective;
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
inline bool IsPropertySpecifierTag(TTag t) { return t == TTag::PropertySpecifier || t == TTag::Write; }
// Write, Writeln and Str: a ":" in their arguments sets a width or precision.
inline bool IsFormatRoutineTag(TTag t) { return t == TTag::FormatRoutine || t == TTag::Write; }

inline bool IsOpenTag(TTag t) { return t == TTag::OpenParen || t == TTag::OpenSquare || t == TTag::OpenDot; }
inline bool IsCloseTag(TTag t) { return t == TTag::CloseParen || t == TTag::CloseSquare || t == TTag::CloseDot; }

// Follows the bracket depth over one symbol: never below 0.
inline void FollowBracket(TTag t, int32_t& depth)
{
    if (IsOpenTag(t))
        ++depth;
    else if (IsCloseTag(t) && depth > 0)
        --depth;
}

} // namespace kavo::formatter
