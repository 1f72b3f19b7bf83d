#include "engine/Words.h"

namespace kavo::formatter {

namespace {

struct TWordEntry {
    std::u16string_view Word; // lower case
    TTag Tag;
};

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
    {u"exports", TTag::Exports}, {u"requires", TTag::Requires}, {u"contains", TTag::Contains},
    {u"package", TTag::Package}, {u"program", TTag::Program}, {u"unit", TTag::Unit},
    {u"library", TTag::Library}, {u"string", TTag::String}, {u"nil", TTag::Nil},
    // operator words
    {u"div", TTag::Div}, {u"mod", TTag::Mod}, {u"and", TTag::And}, {u"or", TTag::Or}, {u"xor", TTag::Xor},
    {u"shl", TTag::Shl}, {u"shr", TTag::Shr}, {u"is", TTag::Is}, {u"as", TTag::As}, {u"not", TTag::Not},
    // routine directives
    {u"forward", TTag::Forward}, {u"external", TTag::External}, {u"inline", TTag::OtherRoutineDirective},
    {u"overload", TTag::OtherRoutineDirective}, {u"stdcall", TTag::OtherRoutineDirective},
    {u"cdecl", TTag::OtherRoutineDirective}, {u"register", TTag::OtherRoutineDirective},
    {u"pascal", TTag::OtherRoutineDirective}, {u"safecall", TTag::OtherRoutineDirective},
    {u"varargs", TTag::OtherRoutineDirective}, {u"assembler", TTag::OtherRoutineDirective},
    {u"deprecated", TTag::OtherRoutineDirective}, {u"platform", TTag::OtherRoutineDirective},
    {u"experimental", TTag::OtherRoutineDirective}, {u"virtual", TTag::OtherRoutineDirective},
    {u"override", TTag::OtherRoutineDirective}, {u"abstract", TTag::OtherRoutineDirective},
    {u"final", TTag::OtherRoutineDirective}, {u"reintroduce", TTag::OtherRoutineDirective},
    {u"static", TTag::OtherRoutineDirective}, {u"dynamic", TTag::OtherRoutineDirective},
    {u"operator", TTag::Operator},
    // visibility words
    {u"private", TTag::Visibility}, {u"public", TTag::Visibility}, {u"protected", TTag::Visibility},
    {u"published", TTag::Visibility}, {u"automated", TTag::Visibility}, {u"strict", TTag::Visibility},
};

} // namespace

constexpr TWordTable::TWordTable()
{
    for (const auto& w : CWords) {
        size_t i = Hash(w.Word.data(), w.Word.size()) & CMask;
        while (FSlots[i].Len != 0) i = (i + 1) & CMask;
        FSlots[i].Len = uint8_t(w.Word.size());
        FSlots[i].Tag = w.Tag;
        std::copy(w.Word.begin(), w.Word.end(), FSlots[i].Word);
    }
}

constinit const TWordTable CWordTable;

} // namespace kavo::formatter
