/*
 * Runs the format-buffer command and its steps. FormatActiveSourceFile finds the current module's
 * source editor and checks the file type. It then shows any .editorconfig notice and reads the
 * buffer as strict UTF-8. It formats the text with the buffer settings and passes the result
 * through FormatGatesPass. After an optional confirmation, it writes the result back through one
 * undoable writer.
 */
#include "ide/FormatFile.h"

#include "config/EditorConfig.h"
#include "config/Provider.h"
#include "engine/Engine.h"
#include "ide/Dialogs.h"
#include "ide/Loc.h"
#include "ide/SettingsStore.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>

namespace kavo::ide {

using namespace host::ota;
using formatter::TFormatterSettings;

namespace {

// The reader hands out the buffer in pieces of this size.
constexpr int32_t CReadChunk = 32768;
// DeleteTo this position takes everything to the end of the buffer.
constexpr int32_t CBufferEnd = 2147483647;

} // namespace

std::u16string StripOneTrailingBreak(std::u16string_view AText)
{
    // CR LF is tested first so "x\r\n" becomes "x" rather than "x\r"; "x\n\n" loses only its last
    // LF and becomes "x\n".
    if (AText.ends_with(u"\r\n"))
        AText.remove_suffix(2);
    else if (AText.ends_with(u'\n') || AText.ends_with(u'\r'))
        AText.remove_suffix(1);
    return std::u16string(AText);
}

bool IsFormattableFile(std::u16string_view AFileName)
{
    // The command-line program's masks take the same list.
    return platform::IsDelphiSourceName(AFileName);
}

void ReportInvalidEditorConfig(std::u16string_view AFileName)
{
    // An empty error list shows nothing; each error follows the translated heading on its own
    // indented line.
    const std::vector<std::u16string> errors =
        formatter::TEditorConfig::CollectErrors(formatter::TEditorConfig::ResolveForFile(AFileName));
    if (errors.empty())
        return;
    std::u16string text = Tr(u"dlg.format.invalidEditorConfig");
    for (const std::u16string& line : errors)
        text += u"\r\n  " + line;
    ThemedInfo(text);
}

TFormatterSettings BufferSettingsFor(std::u16string_view AFileName)
{
    formatter::TEditorConfigProvider provider;
    TFormatterSettings settings = provider.GetSettings(AFileName);
    // These two are set after the provider so no .editorconfig value can change the buffer's line
    // endings or add a final break.
    settings.LineEnding = formatter::leSystemDefault;
    settings.InsertFinalNewline = false;
    return settings;
}

bool FormatGatesPass(bool ASuccess, bool ABalanced, bool AUnbalancedBrackets, bool ASilent)
{
    std::u16string message;
    // The order fixes which message wins: a lexical error hides any balance problem, and
    // AUnbalancedBrackets matters only when ABalanced is false.
    if (!ASuccess)
        message = Tr(u"dlg.format.abortedLexicalError");
    else if (!ABalanced && AUnbalancedBrackets)
        message = Tr(u"dlg.format.abortedUnbalancedBrackets");
    else if (!ABalanced)
        message = Tr(u"dlg.format.abortedUnbalanced");
    else
        return true;
    if (!ASilent)
        ThemedInfo(message);
    return false;
}

IPtr<IOTASourceEditor> FindSourceEditor(const IPtr<IOTAModule>& AModule)
{
    IPtr<IOTASourceEditor> editor;
    if (!AModule)
        return editor;
    const int32_t count = AModule->GetModuleFileCount();
    // Editors that do not support the source-editor interface are skipped; with none, the empty
    // pointer is returned.
    for (int32_t i = 0; i < count; ++i)
        if (Supports(AModule->GetModuleFileEditor(i), editor))
            return editor;
    return editor;
}

std::string ReadEditorText(const IPtr<IOTASourceEditor>& AEditor)
{
    std::string bytes;
    IPtr<IOTAEditReader> reader = AEditor->CreateReader();
    std::string chunk(CReadChunk, '\0');
    // Position is 64-bit and bounded by INT32_MAX, so the cast passed to GetText stays in range.
    for (int64_t position = 0; position <= INT32_MAX;) {
        // A reader that claims more than it was asked for is held to the chunk.
        const int32_t read = std::min(reader->GetText(int32_t(position), chunk.data(), CReadChunk), CReadChunk);
        // A zero or negative count ends the read.
        if (read < 1)
            break;
        bytes.append(chunk.data(), size_t(read));
        position += read;
        // A short piece marks the end: 40000 bytes take two calls (32768, then 7232); a buffer of
        // exactly 65536 needs a third call that returns 0.
        if (read < CReadChunk)
            break;
    }
    return bytes;
}

bool ReplaceEditorText(const IPtr<IOTASourceEditor>& AEditor, std::u16string_view AText)
{
    // Checked before the writer exists, so a refused text leaves the buffer and its undo history
    // untouched.
    if (AText.find(u'\0') != std::u16string_view::npos)
        return false;
    const platform::Bytes utf8 = platform::EncodeUtf8(AText);
    const std::string text(utf8.begin(), utf8.end());
    IPtr<IOTAEditWriter> writer = AEditor->CreateUndoableWriter();
    // Deleting and inserting through the same writer makes the replacement a single undo step.
    writer->DeleteTo(CBufferEnd);
    writer->Insert(text.c_str());
    // Releasing the writer ends the edit.
    return true;
}

void FormatActiveSourceFile()
{
    IBorlandIDEServices* services = BorlandIDEServices();
    IPtr<IOTAModuleServices> modules;
    // Without the module services the command ends with no message.
    if (!services || !Supports(services, modules))
        return;

    const IPtr<IOTAModule> module = modules->CurrentModule();
    if (!module) {
        ThemedInfo(Tr(u"dlg.format.noActiveModule"));
        return;
    }
    const IPtr<IOTASourceEditor> editor = FindSourceEditor(module);
    if (!editor) {
        ThemedInfo(Tr(u"dlg.format.noSourceEditor"));
        return;
    }
    std::u16string fileName = editor->GetFileName();
    // When the editor reports no file name, the module's file name decides the file type.
    if (fileName.empty())
        fileName = module->GetFileName();
    if (!IsFormattableFile(fileName)) {
        ThemedInfo(Tr(u"dlg.format.unsupportedFileType"));
        return;
    }

    // The notice does not stop the command; formatting goes on.
    ReportInvalidEditorConfig(fileName);

    // A buffer that is not UTF-8 would not survive the way back: leave it.
    const std::string bytes = ReadEditorText(editor);
    // Bytes that are not valid UTF-8 decode to nothing and the command ends silently.
    const std::optional<std::u16string> source = platform::DecodeUtf8Strict(platform::AsBytes(bytes));
    if (!source)
        return;

    const formatter::TFormatResult result = formatter::TFormatterEngine::Format(*source, BufferSettingsFor(fileName));
    // An unchanged result is not written, so the buffer and its undo history stay as they were.
    if (!FormatGatesPass(result.Success, result.Balanced, result.UnbalancedBrackets, false) || !result.Changed)
        return;

    // The user is asked only when the stored confirmation switch is on; No ends the command.
    if (TFormatterIDESettingsStore::GetConfirmation() &&
        !ThemedConfirm(Tr(u"dlg.format.confirmPrompt")))
        return;

    // One trailing break is dropped from the output before it replaces the buffer.
    ReplaceEditorText(editor, StripOneTrailingBreak(result.Output));
}

} // namespace kavo::ide
