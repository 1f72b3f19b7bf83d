#pragma once
// The plug-in's own command that formats the whole buffer of the IDE's
// active source editor, without the IDE's code-formatter service, and the
// pieces the code-formatter object shares with it: which files are ours, the
// settings for an editor buffer, the .editorconfig notice and the three
// gates that keep a broken source out of the editor.

#include "engine/ConfigTypes.h"
#include "host/ota/ToolsAPI.h"

#include <string>
#include <string_view>

namespace kavo::ide {

// Formats the active source editor's buffer in one undoable step, after the
// gates and, when the user wants it, a confirmation. Each missing piece (no
// module, no source editor, a file type that is not ours) ends the command
// with its message; without the IDE's module services it ends silently.
// Errors raised by the IDE or by the .editorconfig readers pass to the caller.
void FormatActiveSourceFile();

// The text without one trailing CR LF, LF or CR.
std::u16string StripOneTrailingBreak(std::u16string_view AText);

// The file's extension (from its last dot, ASCII case ignored) is .pas,
// .dpr, .dpk or .inc.
bool IsFormattableFile(std::u16string_view AFileName);

// Shows the .editorconfig notice when the cascade that applies to the file
// holds invalid values. Raises what the .editorconfig readers raise.
void ReportInvalidEditorConfig(std::u16string_view AFileName);

// The settings for a buffer of the file: the base settings (or the
// defaults) with the file's .editorconfig cascade on top, the line ending
// left to the buffer's own and no final line break added (the editor keeps
// its own).
formatter::TFormatterSettings BufferSettingsFor(std::u16string_view AFileName);

// The lexical-error, unbalanced-brackets and unbalanced-block gates in that
// order: the first that fails shows its message (unless silent) and makes the
// result False.
bool FormatGatesPass(bool ASuccess, bool ABalanced, bool AUnbalancedBrackets, bool ASilent);

// ---- the command's steps (exposed for tests) ----

// The module's first editor that is a source editor, or empty.
host::ota::IPtr<host::ota::IOTASourceEditor> FindSourceEditor(
    const host::ota::IPtr<host::ota::IOTAModule>& AModule);
// The editor's whole buffer as the UTF-8 bytes the IDE holds.
std::string ReadEditorText(const host::ota::IPtr<host::ota::IOTASourceEditor>& AEditor);
// Replaces the whole buffer with the text through one undoable writer. The
// writer takes zero-terminated text, so a text holding U+0000 would be cut
// short there: such a text is refused (False) and the buffer left as it is.
bool ReplaceEditorText(const host::ota::IPtr<host::ota::IOTASourceEditor>& AEditor,
                       std::u16string_view AText);

} // namespace kavo::ide
