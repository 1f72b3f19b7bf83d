/*
 * Builds, at compile time, the case-insensitive word table that Words.h declares. It loads a list
 * of Delphi words, each with a tag and a reserved flag, and the canonical spellings of built-in
 * type names into fixed entries. It then chains those entries into buckets keyed by length, first
 * letter and last character. A lookup then walks a single bucket's chain and compares only the
 * middle characters. BuiltinTypeSpelling maps a found built-in type entry back to its canonical
 * spelling through the stored index.
 */
#include "engine/Words.h"

#include <algorithm>
#include <iterator>

namespace kavo::formatter {

namespace {

// Reserved defaults to true, so only the words that the lexer leaves as identifiers spell out
// false.
struct TWordEntry {
    std::u16string_view Word; // lower case
    TTag Tag;
    bool Reserved = true; // the lexer makes it a keyword
};

// The entry at position i gets the 1-based index i + 1 in the table, and a later entry of the same
// length, first letter and last letter comes before an earlier one in its chain. Each word here
// must be lower case, start with a-z and be 2 to 14 units long: Lookup rejects other lengths, and
// Word holds at most 14 units.
constexpr TWordEntry CWords[] = {
    {u"end", TTag::End}, {u"until", TTag::Until}, {u"except", TTag::Except}, {u"finally", TTag::Finally},
    {u"begin", TTag::Begin}, {u"asm", TTag::Asm}, {u"try", TTag::Try}, {u"case", TTag::Case},
    {u"repeat", TTag::Repeat}, {u"then", TTag::Then}, {u"do", TTag::Do}, {u"else", TTag::Else},
    {u"if", TTag::If}, {u"of", TTag::Of}, {u"to", TTag::To}, {u"in", TTag::In}, {u"while", TTag::While}, {u"with", TTag::With}, {u"for", TTag::For},
    {u"interface", TTag::Interface}, {u"implementation", TTag::Implementation}, {u"type", TTag::Type},
    {u"var", TTag::Var}, {u"const", TTag::Const}, {u"threadvar", TTag::Threadvar},
    {u"resourcestring", TTag::Resourcestring}, {u"label", TTag::Label}, {u"uses", TTag::Uses},
    {u"procedure", TTag::Procedure}, {u"function", TTag::Function}, {u"constructor", TTag::Constructor},
    {u"destructor", TTag::Destructor}, {u"class", TTag::Class}, {u"initialization", TTag::Initialization},
    {u"finalization", TTag::Finalization}, {u"property", TTag::Property}, {u"out", TTag::Out},
    {u"record", TTag::Record}, {u"object", TTag::Object}, {u"dispinterface", TTag::Dispinterface},
    {u"exports", TTag::Exports}, {u"requires", TTag::Requires, false}, {u"contains", TTag::Contains, false},
    {u"package", TTag::Package, false}, {u"program", TTag::Program}, {u"unit", TTag::Unit},
    {u"library", TTag::Library}, {u"string", TTag::String}, {u"nil", TTag::Nil}, {u"array", TTag::Array},
    {u"downto", TTag::Downto}, {u"file", TTag::File}, {u"goto", TTag::Goto}, {u"inherited", TTag::Inherited},
    {u"packed", TTag::Packed}, {u"raise", TTag::Raise}, {u"set", TTag::Set},
    // operator words
    {u"div", TTag::Div}, {u"mod", TTag::Mod}, {u"and", TTag::And}, {u"or", TTag::Or}, {u"xor", TTag::Xor},
    {u"shl", TTag::Shl}, {u"shr", TTag::Shr}, {u"is", TTag::Is}, {u"as", TTag::As}, {u"not", TTag::Not},
    // routine directives
    {u"forward", TTag::Forward, false}, {u"inline", TTag::OtherRoutineDirective, false},
    // weakexternal is linked by name as external is; the symbol may only be missing
    {u"external", TTag::External, false}, {u"weakexternal", TTag::External, false},
    {u"overload", TTag::OtherRoutineDirective, false}, {u"stdcall", TTag::OtherRoutineDirective, false},
    {u"cdecl", TTag::OtherRoutineDirective, false}, {u"register", TTag::OtherRoutineDirective, false},
    {u"pascal", TTag::OtherRoutineDirective, false}, {u"safecall", TTag::OtherRoutineDirective, false},
    {u"varargs", TTag::OtherRoutineDirective, false}, {u"assembler", TTag::OtherRoutineDirective, false},
    {u"deprecated", TTag::OtherRoutineDirective, false}, {u"platform", TTag::OtherRoutineDirective, false},
    {u"experimental", TTag::OtherRoutineDirective, false}, {u"virtual", TTag::OtherRoutineDirective, false},
    {u"override", TTag::OtherRoutineDirective, false}, {u"abstract", TTag::Abstract, false},
    {u"final", TTag::OtherRoutineDirective, false}, {u"reintroduce", TTag::OtherRoutineDirective, false},
    {u"static", TTag::OtherRoutineDirective, false}, {u"dynamic", TTag::OtherRoutineDirective, false},
    {u"operator", TTag::Operator, false}, {u"sealed", TTag::Sealed, false}, {u"name", TTag::Name, false},
    // variable directives and Objective-Pascal types
    {u"cvar", TTag::Linkage, false}, {u"export", TTag::Linkage, false},
    {u"objcclass", TTag::ObjcType, false}, {u"objcprotocol", TTag::ObjcType, false},
    // property specifiers
    {u"read", TTag::PropertySpecifier, false}, {u"write", TTag::Write, false},
    {u"stored", TTag::PropertySpecifier, false}, {u"default", TTag::PropertySpecifier, false},
    {u"nodefault", TTag::PropertySpecifier, false}, {u"implements", TTag::PropertySpecifier, false},
    {u"index", TTag::PropertySpecifier, false}, {u"dispid", TTag::PropertySpecifier, false},
    {u"readonly", TTag::PropertySpecifier, false}, {u"writeonly", TTag::PropertySpecifier, false},
    // routines whose arguments take format colons (write above)
    {u"writeln", TTag::FormatRoutine, false}, {u"str", TTag::FormatRoutine, false},
    // compiler directive names
    {u"ifdef", TTag::IfDef, false}, {u"ifndef", TTag::IfNDef, false}, {u"ifopt", TTag::IfOpt, false},
    {u"elseif", TTag::ElseIf, false}, {u"endif", TTag::EndIf, false}, {u"ifend", TTag::IfEnd, false},
    {u"region", TTag::Region, false}, {u"endregion", TTag::EndRegion, false}, {u"include", TTag::Include, false},
    // visibility words
    {u"private", TTag::Visibility, false}, {u"public", TTag::Visibility, false}, {u"protected", TTag::Visibility, false},
    {u"published", TTag::Visibility, false}, {u"automated", TTag::Visibility, false}, {u"strict", TTag::Visibility, false},
};

// Evaluated at compile time for the static_assert below; each bool Reserved adds 0 or 1 to the
// count.
constexpr size_t CountReserved()
{
    size_t n = 0;
    for (const auto& w : CWords) n += w.Reserved;
    return n;
}
static_assert(CountReserved() == 64, "Delphi has 64 reserved words");

// Canonical spellings; capFirstUp on a built-in type name restores these.
constexpr std::u16string_view CBuiltinTypes[] = {
    u"Integer",    u"Cardinal",      u"SmallInt",    u"ShortInt",      u"FixedInt",   u"FixedUInt",
    u"Int8",       u"Int16",         u"Int32",       u"Int64",         u"UInt8",      u"UInt16",
    u"UInt32",     u"UInt64",        u"Byte",        u"Word",          u"LongInt",    u"LongWord",
    u"NativeInt",  u"NativeUInt",    u"Single",      u"Double",        u"Extended",   u"Currency",
    u"Comp",       u"Real",          u"Real48",      u"Boolean",       u"ByteBool",   u"WordBool",
    u"LongBool",   u"Char",          u"AnsiChar",    u"WideChar",      u"UCS2Char",   u"UCS4Char",
    u"AnsiString", u"WideString",    u"UnicodeString", u"ShortString", u"RawByteString",
};
static_assert(std::size(CBuiltinTypes) == 41);

} // namespace

// Entry indices are stored 1-based in uint8_t cells and Next links, with 0 meaning empty, so at
// most 255 entries fit, which matches CMaxWords.
static_assert(std::size(CWords) + std::size(CBuiltinTypes) <= 255);

constexpr TWordTable::TWordTable()
{
    for (size_t i = 0; i < std::size(CWords); ++i) {
        const std::u16string_view w = CWords[i].Word;
        TEntry& e = FEntries[i];
        std::copy(w.begin(), w.end(), e.Word);
        e.Tag = CWords[i].Tag;
        e.Reserved = CWords[i].Reserved;
        // Example: "begin" has length 5, first-letter index 1 and last class 13 ('n'), so it goes
        // into FCell[5][1][13].
        uint8_t& cell = FCell[w.size()][w.front() - u'a'][LastClass(w.back())];
        // Pushes the entry onto the front of the cell's chain: Next takes the old head, and the
        // cell takes this entry's 1-based index.
        e.Next = cell;
        cell = uint8_t(i + 1);
    }
    for (size_t k = 0; k < std::size(CBuiltinTypes); ++k) {
        const std::u16string_view w = CBuiltinTypes[k];
        const size_t i = std::size(CWords) + k;
        TEntry& e = FEntries[i];
        // Stored in lower case because Lookup compares AsciiLower of the text against Word; the
        // canonical spelling stays in CBuiltinTypes.
        for (size_t j = 0; j < w.size(); ++j) e.Word[j] = platform::AsciiLower(w[j]);
        e.Tag = TTag::BuiltinType;
        // Index into CBuiltinTypes; it is below 41, so it fits the uint8_t.
        e.Spelling = uint8_t(k);
        // The bucket uses the lowered letters, since the canonical spellings start upper case. For
        // example, "Int8" lands in FCell[4][8][34], because its last character is a digit and its
        // class is 26 + 8.
        uint8_t& cell = FCell[w.size()][e.Word[0] - u'a'][LastClass(e.Word[w.size() - 1])];
        e.Next = cell;
        cell = uint8_t(i + 1);
    }
}

std::u16string_view TWordTable::BuiltinTypeSpelling(std::u16string_view text) const
{
    // No entry, or an entry with any other tag, gives an empty view; for example, "INTEGER" finds
    // the entry with Spelling 0 and returns "Integer".
    const TEntry* e = Lookup(text);
    return e && e->Tag == TTag::BuiltinType ? CBuiltinTypes[e->Spelling] : std::u16string_view();
}

// constinit requires constant initialization, so the table is complete before any dynamic
// initializer in another file can read it.
constinit const TWordTable CWordTable;

} // namespace kavo::formatter
