#pragma once
// The one table of the Delphi words and symbols the passes test tokens by:
// a tag per word or symbol, and the questions the rules ask about a tag.

#include "engine/Tokens.h"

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
    Record, Object, Dispinterface, Exports, Of, To, In,
    // a package file's first word and its lists (identifiers; the lists
    // tagged only in a package file)
    Package, Requires, Contains,
    // directive words (identifiers)
    Visibility, Forward, External, OtherRoutineDirective, Operator,
    // symbols
    OpenBracket, CloseBracket, OpenSquare, CloseSquare, Semicolon, Comma, Equals, Colon, Assign, Dot, OtherSymbol
};

// The tag of an identifier's or keyword's text (ASCII case ignored), and of
// a symbol's.
TTag ClassifyWord(std::u16string_view text);
TTag ClassifySymbol(std::u16string_view text);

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
