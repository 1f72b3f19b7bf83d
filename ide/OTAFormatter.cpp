/*
 * Implements the formatter object that the IDE's editor commands call, plus its registration.
 * Every format path runs the same way: the IDE's UTF-8 buffer is strictly decoded to UTF-16,
 * settings are fetched for the file, the engine formats the whole text or a fragment window, the
 * gates decide, and ApplyResult re-encodes the output and moves the caret and markers through the
 * engine's anchors. GFormatter is the single registered instance and also the key under which
 * markers are read and written. FSaveInProgress is set by CanFormatOnSave and consumed by the next
 * FormatFile, so those two calls must come in that order.
 */
#include "ide/OTAFormatter.h"

#include "engine/Engine.h"
#include "ide/FormatFile.h"
#include "ide/Loc.h"
#include "ide/SettingsStore.h"
#include "platform/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kavo::ide {

using namespace host::ota;
using formatter::TFormatterSettings;

namespace {

// The formatter registered with the IDE; holding it keeps it alive. Cleared
// at the latest when the module is unloaded.
IPtr<IOTACodeFormatter> GFormatter;

// An empty result means the bytes are not valid UTF-8; every caller then returns false with the
// buffer unchanged.
std::optional<std::u16string> DecodeBuffer(const UTF8String& AContent)
{
    return platform::DecodeUtf8Strict(platform::AsBytes(AContent));
}

// Holds an offset to [0, size]: with a size of 100, -5 gives 0 and 120 gives 100.
int64_t ClampOffset(int64_t AOffset, size_t ASize) { return std::clamp<int64_t>(AOffset, 0, int64_t(ASize)); }

// The IDE takes int32 offsets, so wider values saturate instead of wrapping.
int32_t Saturate32(int64_t AValue) { return int32_t(std::clamp<int64_t>(AValue, INT32_MIN, INT32_MAX)); }

// The UTF-16 window [start, start + length) of the byte range [AFrom, ATo).
void ByteRangeToWindow(std::string_view AText, int64_t AFrom, int64_t ATo, int32_t& AStart, int32_t& ALength)
{
    AStart = ByteOffsetToCharPos(AText, AFrom);
    ALength = ByteOffsetToCharPos(AText, ATo) - AStart;
}

} // namespace

// ---- offsets ----------------------------------------------------------------

int32_t ByteOffsetToCharPos(std::string_view AText, int64_t AOffset)
{
    // Example with "aé€😀" (bytes 1+2+3+4): offset 6 counts three characters, giving 4; offset 8
    // cuts the emoji, so the result is still 4; offset 10 adds two units, giving 6.
    const size_t limit = size_t(ClampOffset(AOffset, AText.size()));
    int64_t units = 0;
    size_t i = 0;
    while (i < limit) {
        const auto lead = uint8_t(AText[i]);
        // A stray byte counts as one character, as the decoder's replacement would.
        const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A character cut by the limit is not counted.
        if (i + len > limit)
            break;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    // Positions are 1-based, so byte 0 maps to position 1.
    return Saturate32(units + 1);
}

int64_t CharPosToByteOffset(std::u16string_view AText, int64_t APos)
{
    // Counts APos - 1 code units. For u"a😀" and APos 3, the count is 2: 'a' adds 1 byte, then the
    // pair would cross the count, so the result is 1.
    const size_t count = size_t(ClampOffset(APos - 1, AText.size()));
    int64_t bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = AText[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
            // The pair straddles the count, so counting stops at its start.
            if (i + 1 >= count)
                break;
            bytes += 4;
            ++i;
        } else {
            // A lone surrogate falls into the three-byte case.
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

void RemapCursorAndMarkers(std::string_view ASource, std::u16string_view AOutput,
                           const std::vector<formatter::TOffsetAnchor>& AAnchors, int64_t AOutputByteLen,
                           int32_t& ACursorOffset)
{
    // Source byte offset to source position, through the anchors to an output position, then back
    // to output bytes, held to the output's length.
    const auto map = [&](int32_t AOffset) {
        const int32_t pos = formatter::MapOffset(AAnchors, ByteOffsetToCharPos(ASource, AOffset));
        return Saturate32(std::clamp<int64_t>(CharPosToByteOffset(AOutput, pos), 0, AOutputByteLen));
    };
    ACursorOffset = map(ACursorOffset);

    // The caret is already mapped; markers are moved only while a formatter is registered and the
    // service can be reached.
    IPtr<IOTACodeFormatterServices> services;
    if (!GFormatter || !GetCodeFormatterServices(services))
        return;
    TOTAMarkerOffsets markers = services->GetMarkerOffsets(GFormatter);
    // An empty marker array is never written back.
    if (markers.empty())
        return;
    for (int32_t& marker : markers)
        marker = map(marker);
    services->SetMarkerOffsets(GFormatter, markers);
}

// ---- the formatter object ---------------------------------------------------

HRESULT TKavoOTAFormatter::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<IOTACodeFormatter>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

bool TKavoOTAFormatter::HandleFile(const String& AFileName) { return IsFormattableFile(AFileName); }

TFormatterSettings TKavoOTAFormatter::NeutralizedSettingsFor(std::u16string_view AFileName, bool ASilent)
{
    // The .editorconfig notice comes before the settings are used, and never on a silent path.
    if (!ASilent)
        ReportInvalidEditorConfig(AFileName);
    return BufferSettingsFor(AFileName);
}

// Reading clears the marker, so only the first FormatFile after CanFormatOnSave runs silently.
bool TKavoOTAFormatter::TakeSaveMarker() { return std::exchange(FSaveInProgress, false); }

bool TKavoOTAFormatter::PassesGates(bool ASuccess, bool ABalanced, bool AUnbalancedBrackets, bool AChanged,
                                    bool ASilent)
{
    // The gates run first, so a failed gate shows its message even for an unchanged result; an
    // unchanged result that passes is refused without a message.
    return FormatGatesPass(ASuccess, ABalanced, AUnbalancedBrackets, ASilent) && AChanged;
}

bool TKavoOTAFormatter::ApplyResult(const UTF8String& AContent, std::u16string_view AOutput,
                                    const std::vector<formatter::TOffsetAnchor>& AAnchors, int32_t& ACursorOffset,
                                    UTF8String& AFormattedText)
{
    // The trailing break is stripped before encoding, so the byte length given to the remap is
    // that of the returned text.
    const std::u16string output = StripOneTrailingBreak(AOutput);
    const platform::Bytes utf8 = platform::EncodeUtf8(output);
    UTF8String formatted(utf8.begin(), utf8.end());
    // A local copy is written back only after the text has been set.
    int32_t cursor = ACursorOffset;
    RemapCursorAndMarkers(AContent, output, AAnchors, int64_t(formatted.size()), cursor);
    AFormattedText = std::move(formatted);
    ACursorOffset = cursor;
    return true;
}

bool TKavoOTAFormatter::FormatFile(const IPtr<IOTAModule>& AModule, const UTF8String& AContent,
                                   int32_t& ACursorOffset, UTF8String& AFormattedText)
{
    // Preset to the input, so every false return leaves the buffer as it was.
    AFormattedText = AContent;
    const String fileName = AModule ? AModule->GetFileName() : String();
    const bool silent = TakeSaveMarker();
    // Outside a save, exceptions reach the IDE.
    if (!silent)
        return DoFormatFile(fileName, AContent, false, ACursorOffset, AFormattedText);
    // A save must never fail because of the formatter.
    const int32_t cursor = ACursorOffset;
    try {
        // During a save any exception is swallowed, and the text and caret are restored.
        return DoFormatFile(fileName, AContent, true, ACursorOffset, AFormattedText);
    } catch (...) {
        AFormattedText = AContent;
        ACursorOffset = cursor;
        return false;
    }
}

bool TKavoOTAFormatter::DoFormatFile(const String& AFileName, const UTF8String& AContent, bool ASilent,
                                     int32_t& ACursorOffset, UTF8String& AFormattedText)
{
    const std::optional<std::u16string> source = DecodeBuffer(AContent);
    if (!source)
        return false;
    const TFormatterSettings settings = NeutralizedSettingsFor(AFileName, ASilent);
    const formatter::TFormatResult result = formatter::TFormatterEngine::Format(*source, settings);
    if (!PassesGates(result.Success, result.Balanced, result.UnbalancedBrackets, result.Changed, ASilent))
        return false;
    return ApplyResult(AContent, result.Output, result.Anchors, ACursorOffset, AFormattedText);
}

bool TKavoOTAFormatter::FormatSelected(const IPtr<IOTAModule>& AModule, const UTF8String& AContent,
                                       int32_t ASelectedOffset, int32_t ASelectedLen, int32_t& ACursorOffset,
                                       UTF8String& AFormattedText)
{
    AFormattedText = AContent;
    const String fileName = AModule ? AModule->GetFileName() : String();
    // An empty selection is refused before any decoding or settings lookup.
    if (ASelectedLen < 1)
        return false;
    // The IDE's offsets are held to the buffer before anything is counted.
    const int64_t from = ClampOffset(ASelectedOffset, AContent.size());
    // Offset 90 and length 20 in 100 bytes give [90, 100); offset 150 gives from = to = 100, which
    // the next check refuses.
    const int64_t to = ClampOffset(from + int64_t(ASelectedLen), AContent.size());
    if (to <= from)
        return false;
    const std::optional<std::u16string> source = DecodeBuffer(AContent);
    if (!source)
        return false;

    const TFormatterSettings settings = NeutralizedSettingsFor(fileName, false);
    int32_t start = 0, length = 0;
    // Turns the byte range into the 1-based UTF-16 start and length that FormatFragment expects.
    ByteRangeToWindow(AContent, from, to, start, length);
    const formatter::TFragmentResult result = formatter::TFormatterEngine::FormatFragment(*source, start, length,
                                                                                          settings);
    // The whole text must balance, not only the selection.
    if (!PassesGates(result.Success, result.Balanced, result.UnbalancedBrackets, result.Changed, false))
        return false;
    return ApplyResult(AContent, result.Output, result.Anchors, ACursorOffset, AFormattedText);
}

bool TKavoOTAFormatter::FormatLine(const IPtr<IOTAModule>& AModule, const IPtr<IOTAEditorContent>& AEditorContent,
                                   const UTF8String& AContent, int32_t ASelectedOffset, int32_t ASelectedLen,
                                   int32_t& ACursorOffset, UTF8String& AFormattedText)
{
    (void)AEditorContent;
    AFormattedText = AContent;
    // The caret is saved so it can be restored if anything throws.
    const int32_t cursor = ACursorOffset;
    // Typing must never be interrupted: whatever goes wrong changes nothing.
    try {
        const String fileName = AModule ? AModule->GetFileName() : String();
        return DoFormatLine(fileName, AContent, ASelectedOffset, ASelectedLen, ACursorOffset, AFormattedText);
    } catch (...) {
        AFormattedText = AContent;
        ACursorOffset = cursor;
        return false;
    }
}

bool TKavoOTAFormatter::DoFormatLine(const String& AFileName, const UTF8String& AContent, int32_t ASelectedOffset,
                                     int32_t ASelectedLen, int32_t& ACursorOffset, UTF8String& AFormattedText)
{
    // ASelectedOffset is where the line ends; the line is the ASelectedLen bytes before it.
    if (ASelectedLen < 1 || ASelectedOffset < ASelectedLen || int64_t(ASelectedOffset) > int64_t(AContent.size()))
        return false;
    // FormatOnType is checked before decoding, so with the switch off nothing is decoded.
    const TFormatterSettings settings = NeutralizedSettingsFor(AFileName, true);
    if (!settings.FormatOnType)
        return false;
    const std::optional<std::u16string> source = DecodeBuffer(AContent);
    if (!source)
        return false;

    int32_t start = 0, length = 0;
    ByteRangeToWindow(AContent, int64_t(ASelectedOffset) - ASelectedLen, ASelectedOffset, start, length);
    const formatter::TFragmentResult result = formatter::TFormatterEngine::FormatFragment(*source, start, length,
                                                                                          settings);
    // Checks the result directly, so no gate message is ever shown while typing.
    if (!result.Success || !result.Balanced || !result.Changed)
        return false;
    return ApplyResult(AContent, result.Output, result.Anchors, ACursorOffset, AFormattedText);
}

bool TKavoOTAFormatter::CanFormatLine(const IPtr<IOTAModule>& AModule, const TOTAEditPos& AEdPos, int32_t ANumLines)
{
    (void)AEdPos;
    (void)ANumLines;
    try {
        if (!AModule)
            return false;
        const String fileName = AModule->GetFileName();
        // Settings are read only for a file the formatter handles; any exception answers false.
        return HandleFile(fileName) && NeutralizedSettingsFor(fileName, true).FormatOnType;
    } catch (...) {
        return false;
    }
}

bool TKavoOTAFormatter::CanFormatOnSave()
{
    // The answer is also stored as the save marker that the next FormatFile will take.
    FSaveInProgress = TFormatterIDESettingsStore::GetFormatOnSave();
    return FSaveInProgress;
}

bool TKavoOTAFormatter::GetConfirmDlg() { return TFormatterIDESettingsStore::GetConfirmation(); }

void TKavoOTAFormatter::SetConfirmDlg(bool AValue) { TFormatterIDESettingsStore::SetConfirmation(AValue); }

String TKavoOTAFormatter::GetConfirmDlgHintText()
{
    return Tr(u"dlg.format.confirmPrompt");
}

// ---- registration -----------------------------------------------------------

bool GetCodeFormatterServices(IPtr<IOTACodeFormatterServices>& AServices)
{
    // Cleared first, so a false result always leaves AServices empty.
    AServices.reset();
    IBorlandIDEServices* services = BorlandIDEServices();
    if (!services)
        return false;
    // Tries the primary GUID first, then the secondary one.
    return Supports(services, IID_IOTACodeFormatterServices, AServices) ||
           Supports(services, IID_IOTACodeFormatterServicesSecondary, AServices);
}

bool InstallOTAFormatter()
{
    IPtr<IOTACodeFormatterServices> services;
    // Without the service this answers false, even when a formatter is already registered.
    if (!GetCodeFormatterServices(services))
        return false;
    // A second call neither creates nor adds a second formatter.
    if (GFormatter)
        return true;
    GFormatter = new TKavoOTAFormatter;
    services->AddFormatter(GFormatter);
    return true;
}

void RemoveOTAFormatter()
{
    if (!GFormatter)
        return;
    // The reference goes in every case, also when the service objects.
    const IPtr<IOTACodeFormatter> formatter = std::move(GFormatter);
    GFormatter.reset();
    IPtr<IOTACodeFormatterServices> services;
    // Without the service the reference is still dropped.
    if (GetCodeFormatterServices(services))
        services->RemoveFormatter(formatter);
}

bool NativeFormatterActive() { return bool(GFormatter); }

} // namespace kavo::ide
