/*
 * Implements the buffer's edit and undo model and the tools-interface objects over it. Every
 * change goes through Apply, which pushes a snapshot of text, caret, selection and markers before
 * replacing the text, so Undo restores the exact prior state. Replace builds the new text and
 * hands it to Apply. Readers copy bytes straight out of the shared buffer. A writer collects its
 * inserts against a copy taken when it is created and applies the result in its destructor.
 * QueryInterface on each class answers its own interface first and then falls back to its base.
 */
#include "host/idesim/SimEditor.h"

#include <algorithm>
#include <cstring>

namespace kavo::host::idesim {

using namespace ota;

// ---- TSimBuffer -----------------------------------------------------------

TSimBuffer::TSimBuffer(UTF8String text) : FText(std::move(text)) {}

// Keeps the caret within [0, Size()]. With 10 bytes, offset 15 gives 10 and offset -3 gives 0.
void TSimBuffer::SetCaret(int32_t offset) { FCaret = std::clamp(offset, 0, Size()); }

void TSimBuffer::SetSelection(int32_t start, int32_t length)
{
    FSelStart = std::clamp(start, 0, Size());
    // The length is clamped after the start, so the selection never runs past the end. With 10
    // bytes, start 8 and length 5 give length 2.
    FSelLength = std::clamp(length, 0, Size() - FSelStart);
}

void TSimBuffer::Clamp()
{
    SetCaret(FCaret);
    SetSelection(FSelStart, FSelLength);
    // Markers are clamped as well, because a shorter text can leave them past the end.
    for (int32_t& m : FMarkers)
        m = std::clamp(m, 0, Size());
}

bool TSimBuffer::Apply(const UTF8String& text)
{
    // Identical text adds no undo step and returns false, which callers treat as "unchanged".
    if (text == FText)
        return false;
    // The snapshot is taken before the text and the clamping change anything, so Undo brings back
    // positions that clamping may have moved.
    FUndo.push_back({FText, FCaret, FSelStart, FSelLength, FMarkers});
    FText = text;
    Clamp();
    return true;
}

bool TSimBuffer::Replace(int32_t start, int32_t length, const UTF8String& text)
{
    start = std::clamp(start, 0, Size());
    // Out-of-range requests are clamped, not rejected. On 10 bytes, Replace(8, 5, "x") replaces
    // bytes 8 and 9.
    length = std::clamp(length, 0, Size() - start);
    UTF8String next = FText;
    next.replace(size_t(start), size_t(length), text);
    return Apply(next);
}

bool TSimBuffer::Undo()
{
    if (FUndo.empty())
        return false;
    Snapshot s = std::move(FUndo.back());
    FUndo.pop_back();
    FText = std::move(s.Text);
    FCaret = s.Caret;
    FSelStart = s.SelStart;
    FSelLength = s.SelLength;
    FMarkers = std::move(s.Markers);
    return true;
}

UTF8String TSimBuffer::FinalLineBreak(const UTF8String& text)
{
    // CR LF is tested first. Otherwise its trailing LF would be reported as a lone "\n".
    if (text.ends_with("\r\n"))
        return "\r\n";
    if (text.ends_with('\n'))
        return "\n";
    if (text.ends_with('\r'))
        return "\r";
    return {};
}

UTF8String TSimBuffer::ReplaceWhole(const UTF8String& original, const UTF8String& replacement)
{
    return replacement + FinalLineBreak(original);
}

UTF8String TSimBuffer::LineBreakStyle(const UTF8String& text)
{
    // Only the first break found decides the style, so "a\r\nb\nc" gives CR LF. A CR as the last
    // byte gives a lone CR.
    const size_t at = text.find_first_of("\r\n");
    if (at == UTF8String::npos)
        return "\r\n";
    if (text[at] == '\r')
        return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
    return "\n";
}

// ---- readers and writers ----------------------------------------------------

HRESULT TSimEditReader::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTAEditReader>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

int32_t TSimEditReader::GetText(int32_t Position, char* Buffer, int32_t Count)
{
    // Requests outside [0, Size) copy nothing. The result is the count copied: with 10 bytes,
    // Position 7 and Count 5 copy 3.
    if (Position < 0 || Count <= 0 || !Buffer || Position >= FBuffer->Size())
        return 0;
    const int32_t n = std::min(Count, FBuffer->Size() - Position);
    std::memcpy(Buffer, FBuffer->Text().data() + Position, size_t(n));
    return n;
}

TSimEditWriter::TSimEditWriter(std::shared_ptr<TSimBuffer> buffer)
    : FBuffer(std::move(buffer)), FOriginal(FBuffer->Text())
{
}

TSimEditWriter::~TSimEditWriter()
{
    // The position only moves by deleting, so reaching the end means the
    // whole buffer was replaced.
    const bool whole = !FOriginal.empty() && FPos == FOriginal.size();
    // Whole case: "ab\n" with DeleteTo(3) and Insert("xy") gives "xy\n". Partial case: "abcd" with
    // DeleteTo(2) and Insert("Z") gives "Zcd". For an empty original the written text alone is
    // applied.
    FBuffer->Apply(whole ? TSimBuffer::ReplaceWhole(FOriginal, FWritten) : FWritten + FOriginal.substr(FPos));
}

HRESULT TSimEditWriter::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTAEditWriter>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

void TSimEditWriter::DeleteTo(int32_t Pos)
{
    // Positions that are not positive are ignored. The position never moves back or past the
    // original's end, so DeleteTo(5) followed by DeleteTo(2) leaves it at 5.
    if (Pos > 0)
        FPos = std::max(FPos, std::min(size_t(Pos), FOriginal.size()));
}

void TSimEditWriter::Insert(const char* Text)
{
    if (Text)
        FWritten += Text;
}

// ---- editors and modules -----------------------------------------------------

HRESULT TSimEditor::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTAEditor>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

HRESULT TSimSourceEditor::QueryInterface(const TGUID& IID, void** Obj)
{
    // Answers IOTASourceEditor first, then falls back to TSimEditor, which answers IOTAEditor.
    return QueryInterfaceOf<IOTASourceEditor>(this, IID, Obj) ? S_OK : TSimEditor::QueryInterface(IID, Obj);
}

// Each call makes a new reader that shares the editor's buffer.
IPtr<IOTAEditReader> TSimSourceEditor::CreateReader() { return new TSimEditReader(FBuffer); }

IPtr<IOTAEditWriter> TSimSourceEditor::CreateUndoableWriter() { return new TSimEditWriter(FBuffer); }

HRESULT TSimModule::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTAModule>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

IPtr<IOTAEditor> TSimModule::GetModuleFileEditor(int32_t Index)
{
    // An out-of-range index gives nullptr.
    if (Index < 0 || Index >= int32_t(FEditors.size()))
        return nullptr;
    return FEditors[size_t(Index)];
}

HRESULT TSimEditorContent::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTAEditorContent>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

} // namespace kavo::host::idesim
