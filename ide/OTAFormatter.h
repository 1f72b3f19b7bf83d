#pragma once
// The code-formatter object through which the IDE's own editor commands use
// the formatter: format a whole buffer, a selection, the line just finished
// with Enter, and files on save. The IDE hands over UTF-8 bytes and 0-based
// byte offsets; the object formats UTF-16 text, lets a result through only
// when it is free of lexical errors and balanced, and moves the caret and the
// IDE's markers to where their text went.
//
// Also the registration with the IDE's code-formatter service.

#include "engine/ConfigTypes.h"
#include "engine/OffsetMap.h"
#include "host/ota/ToolsAPI.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::ide {

class TKavoOTAFormatter : public host::ota::TInterfacedObject, public host::ota::IOTACodeFormatter {
public:
    TKavoOTAFormatter() = default;

    host::ota::HRESULT QueryInterface(const host::ota::TGUID& IID, void** Obj) override;

    // ---- IOTACodeFormatter
    // A .pas, .dpr, .dpk or .inc file (extension case ignored).
    bool HandleFile(const host::ota::String& AFileName) override;
    // Re-formats the lines the selection touches. Refused (False) at once for
    // an empty selection; the balance of the whole file decides, and a failed
    // gate shows its message.
    bool FormatSelected(const host::ota::IPtr<host::ota::IOTAModule>& AModule,
                        const host::ota::UTF8String& AContent, int32_t ASelectedOffset, int32_t ASelectedLen,
                        int32_t& ACursorOffset, host::ota::UTF8String& AFormattedText) override;
    // Formats the whole buffer; silent (no message, no error) when the IDE
    // announced a save with CanFormatOnSave just before.
    bool FormatFile(const host::ota::IPtr<host::ota::IOTAModule>& AModule,
                    const host::ota::UTF8String& AContent, int32_t& ACursorOffset,
                    host::ota::UTF8String& AFormattedText) override;
    // Formats the ASelectedLen bytes that end at ASelectedOffset (the line
    // just finished) when FormatOnType is on; never shows anything and only
    // applies a successful, balanced and changed result.
    bool FormatLine(const host::ota::IPtr<host::ota::IOTAModule>& AModule,
                    const host::ota::IPtr<host::ota::IOTAEditorContent>& AEditorContent,
                    const host::ota::UTF8String& AContent, int32_t ASelectedOffset, int32_t ASelectedLen,
                    int32_t& ACursorOffset, host::ota::UTF8String& AFormattedText) override;
    bool CanFormatLine(const host::ota::IPtr<host::ota::IOTAModule>& AModule,
                       const host::ota::TOTAEditPos& AEdPos, int32_t ANumLines) override;
    bool SupportsOffsetRemapping() override { return true; }
    // Returns the format-on-save switch and remembers it for the next FormatFile.
    bool CanFormatOnSave() override;
    bool GetConfirmDlg() override;
    void SetConfirmDlg(bool AValue) override;
    host::ota::String GetConfirmDlgHintText() override;

    // ---- not seen by the IDE
    // The settings for a buffer of the file; unless silent, the .editorconfig
    // notice is shown first when the file's cascade holds invalid values.
    formatter::TFormatterSettings NeutralizedSettingsFor(std::u16string_view AFileName, bool ASilent);
    // The save marker, reset by reading it.
    bool TakeSaveMarker();
    // The gates (lexical error, unbalanced brackets, unbalanced block
    // structure; a failed one shows its message unless silent); True when the
    // result may be applied and differs from the input.
    bool PassesGates(bool ASuccess, bool ABalanced, bool AUnbalancedBrackets, bool AChanged, bool ASilent);

private:
    // The formatted whole text: returned without one trailing line break,
    // with the caret and the registered formatter's markers moved along.
    bool ApplyResult(const host::ota::UTF8String& AContent, std::u16string_view AOutput,
                     const std::vector<formatter::TOffsetAnchor>& AAnchors, int32_t& ACursorOffset,
                     host::ota::UTF8String& AFormattedText);
    bool DoFormatFile(const host::ota::String& AFileName, const host::ota::UTF8String& AContent,
                      bool ASilent, int32_t& ACursorOffset, host::ota::UTF8String& AFormattedText);
    bool DoFormatLine(const host::ota::String& AFileName, const host::ota::UTF8String& AContent,
                      int32_t ASelectedOffset, int32_t ASelectedLen, int32_t& ACursorOffset,
                      host::ota::UTF8String& AFormattedText);

    bool FSaveInProgress = false;
};

// Creates the formatter and adds it to the IDE's code-formatter service;
// False (nothing created) when the IDE offers no such service.
bool InstallOTAFormatter();
// Takes the formatter out of the service (when there is one) and drops it.
void RemoveOTAFormatter();
// A formatter is registered.
bool NativeFormatterActive();

// The IDE's code-formatter service, under either of its GUIDs.
bool GetCodeFormatterServices(host::ota::IPtr<host::ota::IOTACodeFormatterServices>& AServices);

// ---- offsets between UTF-8 bytes and UTF-16 positions ----

// The 1-based UTF-16 position of byte offset AOffset (0-based) of UTF-8
// text: the code units that the whole characters among its first AOffset
// bytes take, plus 1. The offset is clamped to the text; a character cut by
// the offset does not count, so the position is that character's own.
int32_t ByteOffsetToCharPos(std::string_view AText, int64_t AOffset);
// The UTF-8 byte count of the first APos - 1 code units of AText (clamped to
// the text). A position inside a surrogate pair counts up to the pair's start.
int64_t CharPosToByteOffset(std::u16string_view AText, int64_t APos);
// Moves the caret, and the registered formatter's markers, from their byte
// offsets in ASource to the matching ones in AOutput (the text returned,
// AOutputByteLen bytes as UTF-8), never past its end. An empty marker array
// is not written back.
void RemapCursorAndMarkers(std::string_view ASource, std::u16string_view AOutput,
                           const std::vector<formatter::TOffsetAnchor>& AAnchors, int64_t AOutputByteLen,
                           int32_t& ACursorOffset);

} // namespace kavo::ide
