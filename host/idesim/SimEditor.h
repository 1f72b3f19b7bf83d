#pragma once
// Editor buffers of the simulated IDE and the tools-interface objects that
// reach them: modules, editors, readers and undoable writers.
//
// A buffer holds UTF-8 bytes with a caret, a selection and the IDE's markers
// (bookmarks, breakpoints), all as 0-based byte offsets. Every edit is one
// undo step; an undoable writer makes all of its edits one step when it is
// released. When the whole buffer is replaced, the buffer keeps its own final
// line break, as the IDE's editor does (the plug-in strips one from what it
// inserts).

#include "host/ota/ToolsAPI.h"

#include <memory>
#include <string>
#include <vector>

namespace kavo::host::idesim {

using ota::String;
using ota::UTF8String;

class TSimBuffer {
public:
    explicit TSimBuffer(UTF8String text = {});

    const UTF8String& Text() const { return FText; }
    int32_t Size() const { return int32_t(FText.size()); }

    // Caret and selection, clamped to the buffer.
    int32_t Caret() const { return FCaret; }
    void SetCaret(int32_t offset);
    int32_t SelStart() const { return FSelStart; }
    int32_t SelLength() const { return FSelLength; }
    void SetSelection(int32_t start, int32_t length);

    const ota::TOTAMarkerOffsets& Markers() const { return FMarkers; }
    void SetMarkers(ota::TOTAMarkerOffsets markers) { FMarkers = std::move(markers); }

    // Replaces the text as one undo step (nothing happens when it is the same).
    // The caret, the selection and the markers are clamped to the new size.
    bool Apply(const UTF8String& text);
    // Replaces the byte range [start, start + length) as one undo step.
    bool Replace(int32_t start, int32_t length, const UTF8String& text);
    // Back to the state before the last step; false when there is none.
    bool Undo();
    size_t UndoDepth() const { return FUndo.size(); }

    // The line break that ends text ("\r\n", "\n", "\r" or "").
    static UTF8String FinalLineBreak(const UTF8String& text);
    // What the whole buffer holds when replacement replaces all of original:
    // replacement followed by original's own final line break.
    static UTF8String ReplaceWhole(const UTF8String& original, const UTF8String& replacement);
    // The first line break of text, or CR LF when it has none (what Enter types).
    static UTF8String LineBreakStyle(const UTF8String& text);

private:
    struct Snapshot {
        UTF8String Text;
        int32_t Caret;
        int32_t SelStart;
        int32_t SelLength;
        ota::TOTAMarkerOffsets Markers;
    };
    void Clamp();

    UTF8String FText;
    int32_t FCaret = 0;
    int32_t FSelStart = 0;
    int32_t FSelLength = 0;
    ota::TOTAMarkerOffsets FMarkers;
    std::vector<Snapshot> FUndo;
};

// Reads a buffer's current bytes.
class TSimEditReader : public ota::TInterfacedObject, public ota::IOTAEditReader {
public:
    explicit TSimEditReader(std::shared_ptr<TSimBuffer> buffer) : FBuffer(std::move(buffer)) {}
    ota::HRESULT QueryInterface(const ota::TGUID& IID, void** Obj) override;
    int32_t GetText(int32_t Position, char* Buffer, int32_t Count) override;

private:
    std::shared_ptr<TSimBuffer> FBuffer;
};

// Edits a snapshot of the buffer from its start; the result replaces the
// buffer as one undo step when the writer is released.
class TSimEditWriter : public ota::TInterfacedObject, public ota::IOTAEditWriter {
public:
    explicit TSimEditWriter(std::shared_ptr<TSimBuffer> buffer);
    ~TSimEditWriter() override;
    ota::HRESULT QueryInterface(const ota::TGUID& IID, void** Obj) override;
    void DeleteTo(int32_t Pos) override;
    void Insert(const char* Text) override;

private:
    std::shared_ptr<TSimBuffer> FBuffer;
    UTF8String FOriginal;
    UTF8String FWritten;
    size_t FPos = 0;
};

// An editor of a module that is not a source editor (a form designer).
class TSimEditor : public ota::TInterfacedObject, public virtual ota::IOTAEditor {
public:
    explicit TSimEditor(String fileName) : FFileName(std::move(fileName)) {}
    ota::HRESULT QueryInterface(const ota::TGUID& IID, void** Obj) override;
    String GetFileName() override { return FFileName; }

private:
    String FFileName;
};

class TSimSourceEditor : public TSimEditor, public ota::IOTASourceEditor {
public:
    TSimSourceEditor(String fileName, std::shared_ptr<TSimBuffer> buffer)
        : TSimEditor(std::move(fileName)), FBuffer(std::move(buffer))
    {
    }
    ota::HRESULT QueryInterface(const ota::TGUID& IID, void** Obj) override;
    ota::IPtr<ota::IOTAEditReader> CreateReader() override;
    ota::IPtr<ota::IOTAEditWriter> CreateUndoableWriter() override;

private:
    std::shared_ptr<TSimBuffer> FBuffer;
};

class TSimModule : public ota::TInterfacedObject, public ota::IOTAModule {
public:
    explicit TSimModule(String fileName) : FFileName(std::move(fileName)) {}
    ota::HRESULT QueryInterface(const ota::TGUID& IID, void** Obj) override;
    String GetFileName() override { return FFileName; }
    int32_t GetModuleFileCount() override { return int32_t(FEditors.size()); }
    ota::IPtr<ota::IOTAEditor> GetModuleFileEditor(int32_t Index) override;

    void AddEditor(const ota::IPtr<ota::IOTAEditor>& editor) { FEditors.push_back(editor); }

private:
    String FFileName;
    std::vector<ota::IPtr<ota::IOTAEditor>> FEditors;
};

// What the IDE hands to FormatLine along with the buffer.
class TSimEditorContent : public ota::TInterfacedObject, public ota::IOTAEditorContent {
public:
    ota::HRESULT QueryInterface(const ota::TGUID& IID, void** Obj) override;
};

} // namespace kavo::host::idesim
